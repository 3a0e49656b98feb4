// The logical screen (1280x720, origin bottom-left, y up) and where it sits
// in a window of any size: scaled to fit, centred, with bars on the sides or
// at the top and bottom.
#pragma once

#include "engine/vec.h"

namespace horde::frontend {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;

// A rectangle on the logical screen: bottom-left corner and size, y up.
struct LogicalRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

class Letterbox {
 public:
  // For a window (or drawable) of `width` x `height` units, y down.
  static Letterbox fit(int width, int height);

  struct Mapped {
    Vec2 point;   // logical, may lie outside the screen
    bool inside;  // false in the bars (or outside the window)
  };
  // A window point (y down) on the logical screen.
  Mapped toLogical(float windowX, float windowY) const;
  // A logical point in window units (y down).
  Vec2 toWindow(Vec2 logical) const;

  float scale() const { return scale_; }
  // The area the logical screen covers, in window units (y down).
  float left() const { return left_; }
  float top() const { return top_; }
  float width() const { return kLogicalWidth * scale_; }
  float height() const { return kLogicalHeight * scale_; }

 private:
  float scale_ = 1, left_ = 0, top_ = 0;
};

}  // namespace horde::frontend
