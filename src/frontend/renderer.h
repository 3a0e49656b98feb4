// Draws what the world holds onto the 1280x720 logical screen: the camera's
// background, sprites by sorting order, then the controls (world-space ones,
// then screen-space ones, in the order of ui_elements.h), and on request the
// debug overlay.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "frontend/fonts.h"
#include "frontend/screen_layout.h"
#include "frontend/sprite_bank.h"
#include "frontend/text_cache.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts);

  // Draws one frame into the current render target.
  void draw(World& world);
  // Colliders of the physics world and `lines` of text at the top left.
  void drawDebug(World& world, const std::vector<std::string>& lines);
  // After the frame: text textures no longer shown are freed.
  void endFrame() { text_.sweep(); }
  const TextCache<TextTexture>& textCache() const { return text_; }

 private:
  void drawSprites(World& world);
  void drawElement(const UiElement& e, World& world);
  void drawButton(const Button& b, const LogicalRect& r);
  void drawSlider(const Slider& s, const LogicalRect& r);
  void drawTextField(const TextField& f, const LogicalRect& r, uint64_t frame);
  void drawLabel(const Label& l, const LogicalRect& r);
  void drawImage(const Image& i, const LogicalRect& r);
  // A picture over a rectangle: nine-sliced when it has a border.
  void drawPicture(const SpriteTexture& s, const LogicalRect& r, Rgba tint);
  void fill(const LogicalRect& r, Rgba c);
  void outline(const LogicalRect& r, Rgba c, float thickness);
  void copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst);

  SDL_Renderer* r_;
  SpriteBank& sprites_;
  Fonts& fonts_;
  TextCache<TextTexture> text_;
  WorldView view_;
};

// A logical rectangle (y up) as an SDL rectangle on the logical screen (y down).
SDL_FRect toSdl(const LogicalRect& r);

}  // namespace horde::frontend
