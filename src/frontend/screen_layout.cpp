/*
 * Maps points between world units and the logical screen with one centre and one scale, and builds
 * control rectangles on top of that mapping. toLogical and toWorld undo each other, so both must
 * change together. controlRect uses the view only for world-space controls; screen-space ones
 * start from an anchor point. Neither direction flips an axis, and y grows upward on the logical
 * screen: "top" lies at H and "bottom" at 0.
 */
#include "frontend/screen_layout.h"

#include <cmath>
#include <utility>

namespace horde::frontend {

WorldView::WorldView(Vec2 centre, float orthographicSize) : centre_(centre) {
  // The sign is dropped and a size near zero becomes 5, which keeps this division and the ones in
  // toWorld away from zero.
  float size = std::fabs(orthographicSize) > 1e-4f ? std::fabs(orthographicSize) : 5.0f;
  pixelsPerUnit_ = kLogicalHeight / 2.0f / size;
}

WorldView WorldView::of(const World& world) {
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (const Camera* camera = o->get<Camera>())
      return WorldView(o->position().xy(), camera->orthographicSize);
  }
  return WorldView({0, 0}, 5);
}

Vec2 WorldView::toLogical(Vec2 world) const {
  return {kLogicalWidth / 2.0f + (world.x - centre_.x) * pixelsPerUnit_,
          kLogicalHeight / 2.0f + (world.y - centre_.y) * pixelsPerUnit_};
}

Vec2 WorldView::toWorld(Vec2 logical) const {
  return {centre_.x + (logical.x - kLogicalWidth / 2.0f) / pixelsPerUnit_,
          centre_.y + (logical.y - kLogicalHeight / 2.0f) / pixelsPerUnit_};
}

Vec2 anchorPoint(const std::string& anchor) {
  constexpr float W = kLogicalWidth, H = kLogicalHeight;
  static const std::pair<const char*, Vec2> kAnchors[] = {
      {"center", {W / 2, H / 2}}, {"centre", {W / 2, H / 2}}, {"top", {W / 2, H}},
      {"bottom", {W / 2, 0}},     {"left", {0, H / 2}},       {"right", {W, H / 2}},
      {"top-left", {0, H}},       {"top-right", {W, H}},      {"bottom-left", {0, 0}},
      {"bottom-right", {W, 0}},
  };
  for (auto& [name, point] : kAnchors)
    if (anchor == name) return point;
  return {W / 2, H / 2};
}

LogicalRect controlRect(const ScreenRect& rect, const SceneObject& object, const WorldView& view) {
  if (rect.screenSpace) {
    Vec2 c = anchorPoint(rect.anchor) + rect.offset;
    return {c.x - rect.size.x / 2, c.y - rect.size.y / 2, rect.size.x, rect.size.y};
  }
  Vec3 scale = object.scale();
  Vec2 c = view.toLogical(object.position().xy() + rect.offset);
  // A mirrored object has a negative scale, yet its control still needs a positive width. The
  // offset is not scaled.
  float w = std::fabs(rect.size.x * scale.x) * view.pixelsPerUnit();
  float h = std::fabs(rect.size.y * scale.y) * view.pixelsPerUnit();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace horde::frontend
