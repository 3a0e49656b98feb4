// Where things are on the logical screen: the camera's view of the world,
// and the rectangles of screen-space and world-space controls.
#pragma once

#include "engine/ui.h"
#include "engine/world.h"
#include "frontend/letterbox.h"

namespace horde::frontend {

// The camera's view: world point at the screen centre and its zoom.
class WorldView {
 public:
  WorldView() = default;
  WorldView(Vec2 centre, float orthographicSize);
  // Through the first active camera of the world, framed to the level
  // (below); a default view (origin, half-height 5) when the scene has none.
  static WorldView of(const World& world);
  // The first active camera's own view, unframed (the default view when the
  // scene has none); `object` is set to the camera's object.
  static WorldView camera(const World& world, const SceneObject** object = nullptr);
  // The camera's view kept to the level: it stops at the tall walls that
  // bound the level, so they never stand behind the HUD at the screen's
  // sides, and it never rises so far that the ground under its centre goes
  // behind the touch controls along the bottom edge.
  static WorldView framed(const World& world, const WorldView& camera);

  Vec2 toLogical(Vec2 world) const;
  Vec2 toWorld(Vec2 logical) const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 centre() const { return centre_; }

 private:
  Vec2 centre_;
  float pixelsPerUnit_ = kLogicalHeight / 2.0f / 5.0f;
};

// The logical position of an anchor name ("center", "top-left", ...);
// an unknown name counts as the centre.
Vec2 anchorPoint(const std::string& anchor);

// The control's rectangle: centred at anchor + offset with its size on the
// screen, or, with screenSpace off, at its object's position (+ offset) in
// world units seen through `view`.
LogicalRect controlRect(const ScreenRect& rect, const SceneObject& object, const WorldView& view);

}  // namespace horde::frontend
