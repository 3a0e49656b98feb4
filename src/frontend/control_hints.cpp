/*
 * Marks the controls on top of a finished frame. ControlHints::draw() collects the scene's
 * elements, keeps the buttons that can be reached and gives each up to three marks: the frame and
 * tick of a setting's current choice, the focus ring, and a key badge. Whether a button is the
 * current choice is read back through its press bindings on each draw, so nothing here has to be
 * told when a setting changes.
 */
#include "frontend/control_hints.h"

#include <algorithm>
#include <optional>

#include "frontend/renderer.h"
#include "frontend/ui_navigation.h"
#include "game/economy/loadout.h"
#include "game/navigation/pause_menu.h"
#include "game/settings/localization.h"

namespace horde::frontend {
namespace {

constexpr Rgba kFocusRing{255, 214, 10, 255};
constexpr Rgba kChosen{86, 200, 72, 255};
constexpr Rgba kTickMark{255, 255, 255, 255};
constexpr Rgba kHintBack{16, 20, 28, 200};
constexpr Rgba kHintText{255, 255, 255, 255};
constexpr int kHintSize = 15;

// Scancode names that read better shortened or as arrows.
struct KeyName {
  const char* key;
  const char* shown;
};
// Matched exactly against a button's first key; a name not listed here is shown as it is.
constexpr KeyName kKeyNames[] = {
    {"Return", "Enter"}, {"Escape", "Esc"}, {"Left", "\u2190"},
    {"Right", "\u2192"}, {"Up", "\u2191"},  {"Down", "\u2193"},
};

void fillRect(SDL_Renderer* r, const LogicalRect& rect, Rgba c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_FRect d = toSdl(rect);
  SDL_RenderFillRectF(r, &d);
}

// Four bars of thickness `t`, growing inward from an edge `out` beyond the rectangle. The bars
// overlap at the corners, so a translucent colour would come out darker or denser there; both
// callers pass opaque ones.
void ring(SDL_Renderer* r, const LogicalRect& rect, float out, float t, Rgba c) {
  LogicalRect o{rect.x - out, rect.y - out, rect.w + 2 * out, rect.h + 2 * out};
  fillRect(r, {o.x, o.y, o.w, t}, c);
  fillRect(r, {o.x, o.y + o.h - t, o.w, t}, c);
  fillRect(r, {o.x, o.y, t, o.h}, c);
  fillRect(r, {o.x + o.w - t, o.y, t, o.h}, c);
}

// Buttons that choose one of a few settings: the operation a button's press
// calls and the value the setting holds once that button is the choice.
struct Choice {
  const char* behaviour;
  const char* operation;
  int value;
};
// A button whose behaviour and operation are not listed here is never marked. The values must stay
// equal to what each operation stores in the setting.
constexpr Choice kChoices[] = {
    {"LocalizationButton", "Russian", 0},
    {"LocalizationButton", "English", 1},
    {"LocalizationButton", "Uckraine", 2},
    {"Background", "Black", 1},
    {"Background", "White", 2},
};

// The setting's value now, on the binding's target; nullopt when it has none.
std::optional<int> settingOf(const Binding& binding) {
  SceneObject* target = binding.target.get();
  if (!target) return std::nullopt;
  if (binding.behaviour == "LocalizationButton")
    if (const auto* l = target->get<LocalizationButton>()) return l->language;
  if (binding.behaviour == "Background")
    if (const auto* b = target->get<Background>()) return b->access;
  return std::nullopt;
}

}  // namespace

// The static PauseGame flag decides between the two: a Pause button answers only while the game
// runs, a Resume button only while it is paused, so the hint moves from one to the other.
bool takesEscape(const Button& button, const SceneObject* back) {
  if (&button.object() == back) return true;
  // A level's pause menu takes Escape itself: it pauses a running game and
  // resumes a paused one.
  for (const Binding& binding : button.onPress) {
    if (binding.behaviour != "PauseMenu") continue;
    const SceneObject* target = binding.target.get();
    const PauseMenu* menu = target ? target->get<PauseMenu>() : nullptr;
    if (!menu) continue;
    if (binding.operation == "Pause" && !PauseMenu::PauseGame) return true;
    if (binding.operation == "Resume" && PauseMenu::PauseGame) return true;
  }
  return false;
}

// The first binding that is in the table and whose setting can be read decides the answer, even if
// that answer is no; later bindings are not looked at.
bool isChosen(const Button& button) {
  for (const Binding& binding : button.onPress)
    for (const Choice& c : kChoices)
      if (binding.behaviour == c.behaviour && binding.operation == c.operation)
        if (std::optional<int> now = settingOf(binding)) return *now == c.value;
  return false;
}

namespace {}  // namespace

std::string keyHint(const std::vector<std::string>& keys) {
  if (keys.empty()) return "";
  for (const KeyName& k : kKeyNames)
    if (keys.front() == k.key) return k.shown;
  return keys.front();
}

ControlHints::ControlHints(SDL_Renderer* renderer, Fonts& fonts)
    : r_(renderer), text_(textTextures(renderer, fonts)) {}

void ControlHints::draw(World& world, const WorldView& view, const SceneObject* focus,
                        bool keyHints) {
  // The fills need blending, since the badge's backing is translucent.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  std::vector<UiElement> elements = uiElements(world, view);
  const SceneObject* back = backButton(world, elements);
  for (const UiHit& b : reachableButtons(elements)) {
    const LogicalRect& r = b.rect;
    // Dereferenced unchecked, so reachableButtons() must return only objects that carry a Button.
    const Button& button = *b.object->get<Button>();
    if (isChosen(button)) {
      // The choice in force: a green frame and a tick at the left end.
      ring(r_, r, 0, 3, kChosen);
      // Leaves 4 units above and below on a low button and stops at 22 on a tall one: height 24
      // gives 16, height 60 gives 22.
      float side = std::min(r.h - 8, 22.0f);
      LogicalRect tick{r.x + 6, r.y + (r.h - side) / 2, side, side};
      fillRect(r_, tick, kChosen);
      // Four overlapping squares make the tick: one to the left, the lowest next to it, then two
      // rising to the right. Logical y grows upwards, so a larger offset is higher.
      fillRect(r_, {tick.x + side * 0.2f, tick.y + side * 0.35f, side * 0.2f, side * 0.2f},
               kTickMark);
      fillRect(r_, {tick.x + side * 0.35f, tick.y + side * 0.2f, side * 0.2f, side * 0.2f},
               kTickMark);
      fillRect(r_, {tick.x + side * 0.5f, tick.y + side * 0.35f, side * 0.2f, side * 0.2f},
               kTickMark);
      fillRect(r_, {tick.x + side * 0.65f, tick.y + side * 0.5f, side * 0.2f, side * 0.2f},
               kTickMark);
    }
    // Lies from 5 to 1 units outside the button, so it stays clear of the green frame, which lies
    // inside the edge.
    if (b.object == focus) ring(r_, r, 5, 4, kFocusRing);
    std::string hint = keyHints ? keyHint(button.keys) : "";
    // A declared key wins; Escape is only the fallback for a button without one.
    if (keyHints && hint.empty() && takesEscape(button, back)) hint = keyHint({"Escape"});
    if (hint.empty()) continue;
    TextStyle style;
    style.size = kHintSize;
    style.color = kHintText;
    TextTexture& t = text_.get(button, 0, hint, style);
    if (!t.texture) continue;
    float w = static_cast<float>(t.width) + 8, h = static_cast<float>(t.height);
    // The text gets 4 units of backing on either side, and the badge sits 3 units in from the
    // right and top edges: text 20 wide makes a badge 28 wide.
    LogicalRect badge{r.x + r.w - w - 3, r.y + r.h - h - 3, w, h};
    fillRect(r_, badge, kHintBack);
    SDL_FRect d = toSdl({badge.x + 4, badge.y, static_cast<float>(t.width), h});
    SDL_RenderCopyF(r_, t.texture, nullptr, &d);
  }
  // Comes once per draw, after the last get(), when this frame's hints have all been asked for.
  text_.sweep();
}

}  // namespace horde::frontend
