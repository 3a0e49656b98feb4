// Draws what the world holds onto the 1280x720 logical screen: the scene's
// sky (or the camera's background), its backdrop layers, sprites by sorting
// order with their animations and the effects over them, then the controls
// (world-space ones, then screen-space ones, in the order of ui_elements.h),
// and on request the debug overlay. Sprites sharing an atlas page are drawn
// in one batch; what lies off screen is skipped.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <string>

#include "frontend/effects.h"
#include "frontend/fonts.h"
#include "frontend/letterbox.h"
#include "frontend/object_watch.h"
#include "frontend/screen_layout.h"
#include "frontend/sprite_bank.h"
#include "frontend/sprite_batch.h"
#include "frontend/text_cache.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame into the current render target, the logical screen
  // where `screen` puts it on the target (by default the target is the
  // logical screen). What lies outside it is left as it was. `pixels`: the
  // target's own surface, where the software renderer draws on one
  // (ScreenOutput::pixels), so pictures are blitted straight onto it.
  void draw(World& world, const Letterbox& screen = {}, SDL_Surface* pixels = nullptr);
  // Notes what changed in the world since the last frame (the effects and
  // animations follow world frames); draw does it too when it was not called.
  void observe(World& world);
  Effects& effects() { return effects_; }
  // What a frame drawn now would show, as a number: the same number, the
  // same picture (renderer_digest.cpp).
  uint64_t digest(World& world);
  // Draw calls and sprites of the last frame's world batches.
  int lastBatchCalls() const { return batchCalls_; }
  int lastSprites() const { return batchQuads_; }
  // Colliders of the physics world and `lines` of text at the top left
  // (debug_overlay.cpp), where the logical screen is shown `screenScale`
  // times its size in the window.
  void drawDebug(World& world, const std::vector<std::string>& lines, float screenScale = 1);
  // The inspector (inspector_view.cpp): the selection outlined, and its
  // panel of `lines` down the side the selection is not on, from line
  // `scroll` on, as many as fit; returns the lines that fit.
  int drawInspector(World& world, const SceneObject* selected,
                    const std::vector<std::string>& lines, int scroll, float screenScale = 1);
  // What no longer reads (--watch), over the bottom of the screen.
  void drawProblems(const std::vector<std::string>& lines, float screenScale = 1);
  // The object drawn at a logical point as last drawn: the topmost control,
  // else the topmost sprite, else a collider; nullptr where there is none.
  SceneObject* objectAt(World& world, Vec2 logical);
  // Where an object was last drawn (its control, sprite or collider).
  std::optional<LogicalRect> drawnRect(World& world, const SceneObject& object);
  // After the frame: text textures no longer shown are freed.
  void endFrame() {
    text_.sweep();
    lettering_.sweep();
    batch_.endFrame();
  }

 private:
  void drawSky(World& world);
  void drawLayers();
  // How much of a picture's lowest row lets nothing through (read once).
  enum class RowCover { Clear, Partly, Solid };
  RowCover lowestRow(const SpriteTexture& tex);
  void drawSprites(World& world);
  void drawSprite(const SpriteTexture& tex, const SceneObject& o, const SpriteRenderer& s,
                  const Watched* w, Rgba tint);
  void drawHealthBar(const Slider& s, const LogicalRect& r);
  void drawElement(const UiElement& e, World& world);
  void drawButton(const Button& b, const LogicalRect& r);
  void drawSlider(const Slider& s, const LogicalRect& r);
  void drawTextField(const TextField& f, const LogicalRect& r, uint64_t frame);
  void drawLabel(const Label& l, const LogicalRect& r);
  // A label its look paints as a title (lettering.h).
  void drawLettering(const Label& l, const LogicalRect& r);
  void drawImage(const Image& i, const LogicalRect& r);
  // A picture over a rectangle: nine-sliced when it has a border.
  void drawPicture(const SpriteTexture& s, const LogicalRect& r, Rgba tint);
  // Output pixels a logical pixel: text is made at this scale, so it is
  // drawn at its own size, sharp at any window size.
  float textScale() const { return batch_.screen().scale(); }
  void fill(const LogicalRect& r, Rgba c);
  void outline(const LogicalRect& r, Rgba c, float thickness);
  void copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst);
  std::optional<LogicalRect> spriteRect(const SceneObject& o);
  // Where an object's centre is drawn: what rides under the camera moves with it.
  Vec2 drawnCentre(const SceneObject& o) const;
  std::optional<LogicalRect> colliderRect(const SceneObject& o);
  // Lines on dark strips from `top` down (logical y of their top edge), at
  // most to `bottom`, wrapped at `width`; each strip as wide as its text, or
  // as `width` when `solid`. Returns the lines drawn; `end`, where set, is
  // told the y of the last one's bottom edge.
  int drawTextLines(const std::vector<std::string>& lines, float left, float top, float bottom,
                    float width, int size, Rgba color, Rgba strip, bool solid = false,
                    float* end = nullptr);

  SDL_Renderer* r_;
  SpriteBank& sprites_;
  Fonts& fonts_;
  TextCache<TextTexture> text_;  // its pixels with the batch's pages (software)
  TextCache<TextTexture> lettering_;
  WorldView view_;
  const SceneObject* camera_ = nullptr;  // the camera's object in the frame being drawn
  Vec2 cameraShift_;                     // the view's centre less the camera's own
  ObjectWatch watch_;
  Effects effects_;
  SpriteBatch batch_;
  const SpriteTexture* white_;  // a plain white picture: rectangles join the batch
  int batchCalls_ = 0, batchQuads_ = 0;
  std::map<const SpriteTexture*, RowCover> lowestRows_;
  int pageListener_;
  std::string backdropScene_;  // whose sky and layers the bank was last told to keep
  bool backdropKept_ = false;
  float debugBottom_ = kLogicalHeight;  // where the overlay's numbers end
};

// A logical rectangle (y up) as an SDL rectangle on the logical screen (y down).
SDL_FRect toSdl(const LogicalRect& r);
// The logical size of overlay text: `size`, or more where the screen is
// shown `screenScale` times its size (a phone), so it stays some 11 window
// pixels high.
int overlayTextSize(int size, float screenScale);

}  // namespace horde::frontend
