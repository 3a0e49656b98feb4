/*
 * Points SDL's own drawing at the letterboxed area and sets it back afterwards. LogicalScale
 * changes scale, viewport and clip and undoes them once, at end() or on destruction; ScreenClip
 * limits drawing to the area in whole pixels. Both leave the renderer alone when the letterbox
 * changes nothing.
 */
#include "frontend/logical_scale.h"

#include <cmath>

namespace horde::frontend {
namespace {

bool identity(const Letterbox& screen) {
  return screen.scale() == 1 && screen.left() == 0 && screen.top() == 0;
}

}  // namespace

SDL_Rect pixelArea(const Letterbox& screen) {
  auto left = static_cast<int>(std::lround(screen.left()));
  auto top = static_cast<int>(std::lround(screen.top()));
  // The edges are rounded and the size is their difference: left 10.6 and width 100.6 give 11 to
  // 111, so 100 wide and not 101.
  return {left, top, static_cast<int>(std::lround(screen.left() + screen.width())) - left,
          static_cast<int>(std::lround(screen.top() + screen.height())) - top};
}

LogicalScale::LogicalScale(SDL_Renderer* renderer, const Letterbox& screen)
    : r_(renderer), scaled_(!identity(screen)) {
  if (!scaled_) return;
  // Read before the scale changes, as SDL gives the clip in scaled units; end() restores it at
  // scale 1.
  clipped_ = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
  if (clipped_) SDL_RenderGetClipRect(r_, &clip_);
  float k = screen.scale();
  SDL_RenderSetScale(r_, k, k);
  // The viewport is given in scaled units: SDL multiplies it by the scale.
  SDL_Rect area{static_cast<int>(screen.left() / k), static_cast<int>(screen.top() / k),
                kLogicalWidth, kLogicalHeight};
  SDL_RenderSetViewport(r_, &area);
  SDL_Rect whole{0, 0, kLogicalWidth, kLogicalHeight};  // within the viewport
  SDL_RenderSetClipRect(r_, &whole);
}

void LogicalScale::end() {
  if (!scaled_) return;
  // Cleared first, so the destructor does nothing after an explicit end().
  scaled_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_RenderSetViewport(r_, nullptr);
  SDL_RenderSetScale(r_, 1, 1);
  if (clipped_) SDL_RenderSetClipRect(r_, &clip_);
}

ScreenClip::ScreenClip(SDL_Renderer* renderer, const Letterbox& screen) : r_(renderer) {
  if (identity(screen)) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  SDL_Rect area = pixelArea(screen);
  if (area.x <= 0 && area.y <= 0 && area.w >= w && area.h >= h) return;
  SDL_RenderSetClipRect(r_, &area);
  set_ = true;
}

ScreenClip::~ScreenClip() {
  if (set_) SDL_RenderSetClipRect(r_, nullptr);
}

}  // namespace horde::frontend
