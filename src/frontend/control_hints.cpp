/*
 * Draws the focus ring and key badges over the buttons that can be reached. draw asks for the
 * current elements each time, so the marks follow the layout, and works through them one by one:
 * ring first, then the badge on top. Badge text comes from a cache kept between frames, which is
 * swept after the loop.
 */
#include "frontend/control_hints.h"

#include <algorithm>

#include "frontend/renderer.h"
#include "frontend/ui_navigation.h"

namespace horde::frontend {
namespace {

constexpr Rgba kFocusRing{255, 214, 10, 255};
constexpr Rgba kHintBack{16, 20, 28, 200};
constexpr Rgba kHintText{255, 255, 255, 255};
constexpr int kHintSize = 15;

// Scancode names that read better shortened or as arrows.
struct KeyName {
  const char* key;
  const char* shown;
};
// Names not listed here are shown unchanged.
constexpr KeyName kKeyNames[] = {
    {"Return", "Enter"}, {"Escape", "Esc"}, {"Left", "\u2190"},
    {"Right", "\u2192"}, {"Up", "\u2191"},  {"Down", "\u2193"},
};

void fillRect(SDL_Renderer* r, const LogicalRect& rect, Rgba c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_FRect d = toSdl(rect);
  SDL_RenderFillRectF(r, &d);
}

}  // namespace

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
  // With neither a focus nor key hints there is nothing to draw, and the cache is not swept
  // either.
  if (!focus && !keyHints) return;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  for (const UiHit& b : reachableButtons(uiElements(world, view))) {
    const LogicalRect& r = b.rect;
    if (b.object == focus) {
      float t = 4, out = 5;
      // The ring lies outside the button: it starts 5 units out and is 4 thick, which leaves a gap
      // of 1. The bars overlap at the corners, which does not show because the colour is opaque.
      LogicalRect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
      fillRect(r_, {o.x, o.y, o.w, t}, kFocusRing);
      fillRect(r_, {o.x, o.y + o.h - t, o.w, t}, kFocusRing);
      fillRect(r_, {o.x, o.y, t, o.h}, kFocusRing);
      fillRect(r_, {o.x + o.w - t, o.y, t, o.h}, kFocusRing);
    }
    const Button& button = *b.object->get<Button>();
    std::string hint = keyHints ? keyHint(button.keys) : "";
    if (hint.empty()) continue;
    TextStyle style;
    style.size = kHintSize;
    style.color = kHintText;
    TextTexture& t = text_.get(button, 0, hint, style);
    if (!t.texture) continue;
    float w = static_cast<float>(t.width) + 8, h = static_cast<float>(t.height);
    // The width includes 4 units of padding on each side. For a button at x 100, 80 wide, and a
    // text 12 wide, the badge is 20 wide and starts at 157, 3 units short of the button's right
    // edge.
    LogicalRect badge{r.x + r.w - w - 3, r.y + r.h - h - 3, w, h};
    fillRect(r_, badge, kHintBack);
    SDL_FRect d = toSdl({badge.x + 4, badge.y, static_cast<float>(t.width), h});
    SDL_RenderCopyF(r_, t.texture, nullptr, &d);
  }
  text_.sweep();
}

}  // namespace horde::frontend
