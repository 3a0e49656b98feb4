/*
 * Translates pad events into held keys while playing and into focus moves and button presses in
 * menus. The mode is worked out afresh from the world at each event, so whatever was held in one
 * mode has to be let go when an event arrives in the other. Each pad keeps its own keys, pressed
 * button and stick state, but the focus is shared by all pads. Keys go through the keyboard
 * object, while presses and releases are emitted directly.
 */
#include "frontend/gamepad_input.h"

#include <algorithm>
#include <cstdlib>

#include "engine/process_state.h"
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
constexpr const char* kRunKeys[] = {"Left", "Right"};

// A stick counts as pushed past half way and as let go below a third, so
// it does not flicker at the edge.
constexpr int kPush = 16384, kLetGo = 10923;

// Between the two limits the previous step stands: 12000 stays 1 after a push to 20000, but stays
// 0 when coming from the centre. A fast swing can go from 1 to -1 with no 0 between, so callers
// must handle that.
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

bool GamepadInput::playing(const World& world) {
  if (timeScale() == 0) return false;
  for (SceneObject* o : world.objects()) {
    const Button* b = o->get<Button>();
    // Hidden or disabled run buttons do not count, so a menu that switches them off also switches
    // the pad to menu use.
    if (!b || !b->interactable || !o->activeInHierarchy()) continue;
    for (const char* k : kRunKeys)
      if (std::find(b->keys.begin(), b->keys.end(), k) != b->keys.end()) return true;
  }
  return false;
}

void GamepadInput::key(int pad, const std::string& name, bool down) {
  Pad& p = pads_[pad];
  if (down) {
    p.keys.insert(name);
    // The set records what this pad holds, so an up for a key it does not hold is ignored. That
    // lets callers send releases without checking the mode in which the press came.
    keys_.down(name, source(pad));
  } else if (p.keys.erase(name)) {
    keys_.up(name, source(pad));
  }
}

void GamepadInput::leavePlayState(int pad) {
  Pad& p = pads_[pad];
  // Iterates over a copy because key() erases from the pad's own set.
  for (const std::string& k : std::set<std::string>(p.keys)) key(pad, k, false);
}

void GamepadInput::leaveMenuState(Pad& p, World& world) {
  if (!p.pressed.valid()) return;
  // The release goes to the button that was pressed, even if the focus has moved since. If that
  // object no longer exists, the press is just forgotten.
  if (SceneObject* o = world.resolve(p.pressed)) {
    InputEvent e;
    e.type = InputEvent::Type::Release;
    e.target = o->path();
    e.targetId = o->id();
    emit_(std::move(e));
  }
  p.pressed = {};
}

SceneObject* GamepadInput::focused(World& world, const WorldView& view) {
  if (!focus_.valid()) return nullptr;
  // The focus is checked against what can be reached now, so a button that became covered loses it
  // for good, not just for this call.
  for (const UiHit& b : reachableButtons(uiElements(world, view)))
    if (b.object->id() == focus_) return b.object;
  focus_ = {};  // hidden, covered or gone
  return nullptr;
}

void GamepadInput::move(Vec2 direction, World& world, const WorldView& view) {
  std::vector<UiHit> buttons = reachableButtons(uiElements(world, view));
  // When there is nowhere to go the focus stays where it was.
  if (SceneObject* next = nextFocus(buttons, focused(world, view), direction)) focus_ = next->id();
}

void GamepadInput::press(Pad& p, bool down, World& world, const WorldView& view) {
  if (!down) {
    leaveMenuState(p, world);
    return;
  }
  SceneObject* target = focused(world, view);
  if (!target) {  // the first A shows where the focus is
    move({0, 0}, world, view);
    return;
  }
  // Any earlier press still open is released first, as the pad remembers only one button.
  leaveMenuState(p, world);
  p.pressed = target->id();
  InputEvent e;
  e.type = InputEvent::Type::Press;
  e.target = target->path();
  e.targetId = target->id();
  emit_(std::move(e));
}

void GamepadInput::button(int pad, SDL_GameControllerButton b, bool down, World& world,
                          const WorldView& view) {
  Pad& p = pads_[pad];
  if (b == SDL_CONTROLLER_BUTTON_START) {
    // The release needs no test of who took the press: if back_() handled it, Escape was never
    // held and key() does nothing.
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
  if (playing(world)) {
    leaveMenuState(p, world);
    for (const PlayKey& k : kPlayKeys)
      if (k.button == b) key(pad, k.key, down);
    return;
  }
  // Without this, a run key held as the game was paused would stay down, since its button's
  // release is now handled as menu input.
  leavePlayState(pad);
  if (b == SDL_CONTROLLER_BUTTON_A) {
    press(p, down, world, view);
    return;
  }
  Vec2 d = dpadDirection(b);
  if (down && (d.x != 0 || d.y != 0)) move(d, world, view);
}

void GamepadInput::axis(int pad, SDL_GameControllerAxis a, int16_t value, World& world,
                        const WorldView& view) {
  Pad& p = pads_[pad];
  bool play = playing(world);
  if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // The trigger has the same two limits as the stick: pulled from 16384, let go below 10923.
    bool pulled = value >= kPush || (p.trigger && value >= kLetGo);
    if (pulled == p.trigger) return;
    p.trigger = pulled;
    // The release is sent in either mode, so pausing with the trigger pulled does not leave the
    // key stuck.
    if (!pulled)
      key(pad, kTriggerKey, false);
    else if (play)
      key(pad, kTriggerKey, true);
    return;
  }
  if (a != SDL_CONTROLLER_AXIS_LEFTX && a != SDL_CONTROLLER_AXIS_LEFTY) return;
  // Steps are tracked while playing too, so a stick still held when a menu opens does not move the
  // focus until it changes step.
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
  // One push moves the focus one step; the return to the centre moves nothing.
  if (play || now == 0) return;
  leavePlayState(pad);
  // SDL's stick y grows downwards; the logical screen's upwards.
  if (a == SDL_CONTROLLER_AXIS_LEFTX)
    move({static_cast<float>(now), 0}, world, view);
  else
    move({0, static_cast<float>(-now)}, world, view);
}

void GamepadInput::removed(int pad, World& world) {
  auto it = pads_.find(pad);
  if (it == pads_.end()) return;
  // Both releases need the pad's record or source, so the record is erased last. A later event
  // with this id starts a blank one.
  leaveMenuState(it->second, world);
  keys_.releaseSource(source(pad));
  pads_.erase(it);
}

void GamepadInput::releaseAll(World& world) {
  // The ids are copied first because removed() erases from the map being walked.
  std::vector<int> ids;
  for (auto& [id, p] : pads_) ids.push_back(id);
  for (int id : ids) removed(id, world);
}

}  // namespace horde::frontend
