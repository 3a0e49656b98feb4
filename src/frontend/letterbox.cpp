/*
 * Fits the logical screen into a window at one scale, centred with equal bars, and converts points
 * both ways while flipping y.
 */
#include "frontend/letterbox.h"

#include <algorithm>

namespace horde::frontend {

Letterbox Letterbox::fit(int width, int height) {
  Letterbox box;
  // Sizes below 1 are raised so the scale stays above zero, as toLogical() divides by it.
  float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  box.scale_ = std::min(w / kLogicalWidth, h / kLogicalHeight);
  box.left_ = (w - kLogicalWidth * box.scale_) / 2;
  box.top_ = (h - kLogicalHeight * box.scale_) / 2;
  return box;
}

Letterbox::Mapped Letterbox::toLogical(float windowX, float windowY) const {
  Vec2 p{(windowX - left_) / scale_, kLogicalHeight - (windowY - top_) / scale_};
  // The y limits are reversed because of the flip: the top edge maps to the full height and counts
  // as inside, the bottom edge maps to 0 and does not.
  bool inside = p.x >= 0 && p.x < kLogicalWidth && p.y > 0 && p.y <= kLogicalHeight;
  return {p, inside};
}

Vec2 Letterbox::toWindow(Vec2 logical) const {
  return {left_ + logical.x * scale_, top_ + (kLogicalHeight - logical.y) * scale_};
}

}  // namespace horde::frontend
