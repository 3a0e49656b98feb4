/*
 * Turns controller buttons and axes into held keyboard keys while the game is played, and into
 * focus moves and presses in the menus. inPlay is asked at each event, and what the pad held in
 * the other mode is let go when a later event is handled, not at the moment the mode changes. Pad
 * keeps the last stick and trigger positions, so a stream of axis values acts only when a
 * threshold is crossed. Everything a pad holds goes out under its own source number, which lets
 * one pad be released without touching the others.
 */
#include "frontend/gamepad_input.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/ui_navigation.h"

namespace horde::frontend {
namespace {

// Keys the pad holds while playing; one row per button.
struct PlayKey {
  SDL_GameControllerButton button;
  const char* key;
};
constexpr PlayKey kPlayKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, "Space"},
    {SDL_CONTROLLER_BUTTON_X, "J"},
    {SDL_CONTROLLER_BUTTON_Y, "K"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
};
constexpr const char* kTriggerKey = "J";

// A stick counts as pushed past half way and as let go below a third, so
// it does not flicker at the edge.
constexpr int kPush = 16384, kLetGo = 10923;

// Between the two thresholds the earlier state stands: a value of 12000 stays 1 if the stick was
// pushed right, and stays 0 if it was centred.
int stickStep(int was, int16_t value) {
  int v = value;
  if (std::abs(v) >= kPush) return v < 0 ? -1 : 1;
  if (std::abs(v) < kLetGo) return 0;
  return was;
}

Vec2 dpadDirection(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {-1, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {1, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {0, 1};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {0, -1};
    default:
      return {0, 0};
  }
}

}  // namespace

// A key goes up only if this pad's set has it, so callers may release a key without checking that
// it was pressed.
void GamepadInput::key(int pad, const std::string& name, bool down) {
  Pad& p = pads_[pad];
  if (down) {
    p.keys.insert(name);
    keys_.down(name, source(pad));
  } else if (p.keys.erase(name)) {
    keys_.up(name, source(pad));
  }
}

void GamepadInput::leavePlayState(int pad) {
  Pad& p = pads_[pad];
  // Walks a copy, because key() erases from p.keys during the loop.
  for (const std::string& k : std::set<std::string>(p.keys)) key(pad, k, false);
}

void GamepadInput::button(int pad, SDL_GameControllerButton b, bool down, World& world,
                          const WorldView& view) {
  pads_.try_emplace(pad);  // known from its first button, so unplugging it lets go
  if (b == SDL_CONTROLLER_BUTTON_START) {
    // Escape goes down only when back_ found nothing to press. Its release needs no memory of
    // which happened, as key() ignores a key that is not held.
    if (!down)
      key(pad, "Escape", false);
    else if (!back_())
      key(pad, "Escape", true);
    return;
  }
  if (b == SDL_CONTROLLER_BUTTON_B) {
    if (down) back_();
    return;
  }
  if (inPlay(world)) {
    leaveMenuState(pad, world);
    for (const PlayKey& k : kPlayKeys)
      if (k.button == b) key(pad, k.key, down);
    return;
  }
  leavePlayState(pad);
  if (b == SDL_CONTROLLER_BUTTON_A) {
    if (down)
      focus_.press(source(pad), world, view);
    else
      leaveMenuState(pad, world);
    return;
  }
  Vec2 d = dpadDirection(b);
  if (down && (d.x != 0 || d.y != 0)) focus_.move(d, world, view);
}

void GamepadInput::axis(int pad, SDL_GameControllerAxis a, int16_t value, World& world,
                        const WorldView& view) {
  Pad& p = pads_[pad];
  bool play = inPlay(world);
  if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // The same two thresholds as the stick: at 12000 a pulled trigger stays pulled, and one at
    // rest stays at rest.
    bool pulled = value >= kPush || (p.trigger && value >= kLetGo);
    if (pulled == p.trigger) return;
    p.trigger = pulled;
    // The release is passed on in either mode, so a trigger let go on pause does not leave its key
    // down; only the pull needs play.
    if (!pulled)
      key(pad, kTriggerKey, false);
    else if (play)
      key(pad, kTriggerKey, true);
    return;
  }
  if (a != SDL_CONTROLLER_AXIS_LEFTX && a != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& was = a == SDL_CONTROLLER_AXIS_LEFTX ? p.stickX : p.stickY;
  int now = stickStep(was, value);
  if (now == was) return;
  int before = was;
  was = now;
  if (a == SDL_CONTROLLER_AXIS_LEFTX) {
    // Running follows the stick; the keys it held go up as it turns or centres.
    if (before != 0) key(pad, before < 0 ? "Left" : "Right", false);
    if (now != 0 && play) key(pad, now < 0 ? "Left" : "Right", true);
  }
  // Centring moves nothing, and an unchanged step returned earlier, so one push moves the focus
  // once however long it is held.
  if (play || now == 0) return;
  leavePlayState(pad);
  // SDL's stick y grows downwards; the logical screen's upwards.
  if (a == SDL_CONTROLLER_AXIS_LEFTX)
    focus_.move({static_cast<float>(now), 0}, world, view);
  else
    focus_.move({0, static_cast<float>(-now)}, world, view);
}

void GamepadInput::removed(int pad, World& world) {
  auto it = pads_.find(pad);
  if (it == pads_.end()) return;
  leaveMenuState(pad, world);
  keys_.releaseSource(source(pad));
  pads_.erase(it);
}

void GamepadInput::releaseAll(World& world) {
  // The ids are gathered first, since removed() erases from pads_ and would invalidate the
  // iterator of a loop over it.
  std::vector<int> ids;
  for (auto& [id, p] : pads_) ids.push_back(id);
  for (int id : ids) removed(id, world);
}

}  // namespace horde::frontend
