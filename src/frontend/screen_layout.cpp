#include "frontend/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/physics.h"

namespace horde::frontend {
namespace {

// A solid box of the level that no body moves: ground, walls, fences, bales.
struct Solid {
  float left, right, bottom, top;
};

std::vector<Solid> levelSolids(const World& world) {
  std::vector<Solid> solids;
  // Layers are looked up by name only; the world is not changed.
  const int ground = const_cast<World&>(world).layers().index("Ground");
  if (ground < 0) return solids;
  for (SceneObject* o : world.objects()) {
    if (o->layer() != ground || !o->activeInHierarchy() || o->get<Body>()) continue;
    const BoxCollider* box = o->get<BoxCollider>();
    if (!box || box->isTrigger) continue;
    Vec2 size = box->size;
    if (const SpriteRenderer* sprite = o->get<SpriteRenderer>())
      size = {std::max(size.x, sprite->size.x), std::max(size.y, sprite->size.y)};
    Vec3 scale = o->scale();
    float hw = size.x * std::fabs(scale.x) / 2, hh = size.y * std::fabs(scale.y) / 2;
    Vec2 c = o->position().xy() + box->offset;
    solids.push_back({c.x - hw, c.x + hw, c.y - hh, c.y + hh});
  }
  return solids;
}

// The top edge of the touch controls along the bottom of the screen
// (logical pixels; 0 when there are none).
float controlsTop(const World& world) {
  float top = 0;
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (const Button* b = o->get<Button>())
      if (b->rect.screenSpace && b->rect.anchor.rfind("bottom", 0) == 0)
        top = std::max(top, anchorPoint(b->rect.anchor).y + b->rect.offset.y + b->rect.size.y / 2);
  }
  return top;
}

}  // namespace

WorldView::WorldView(Vec2 centre, float orthographicSize) : centre_(centre) {
  // The sign is dropped and a size near zero becomes 5, which keeps this division and the ones in
  // toWorld away from zero.
  float size = std::fabs(orthographicSize) > 1e-4f ? std::fabs(orthographicSize) : 5.0f;
  pixelsPerUnit_ = kLogicalHeight / 2.0f / size;
}

WorldView WorldView::camera(const World& world, const SceneObject** object) {
  if (object) *object = nullptr;
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (const Camera* camera = o->get<Camera>()) {
      if (object) *object = o;
      return WorldView(o->position().xy(), camera->orthographicSize);
    }
  }
  return WorldView({0, 0}, 5);
}

WorldView WorldView::of(const World& world) {
  const SceneObject* object = nullptr;
  WorldView view = camera(world, &object);
  return object ? framed(world, view) : view;
}

WorldView WorldView::framed(const World& world, const WorldView& camera) {
  std::vector<Solid> solids = levelSolids(world);
  if (solids.empty()) return camera;
  const float ppu = camera.pixelsPerUnit_;
  const float halfW = kLogicalWidth / 2.0f / ppu, halfH = kLogicalHeight / 2.0f / ppu;
  Vec2 c = camera.centre_;
  // Walls that bound the level (as tall as half the view or more) stay out of
  // the view's sides, where the HUD stands: the view stops at them.
  for (const Solid& s : solids)
    if (s.top - s.bottom >= halfH && s.right - s.left < s.top - s.bottom) {
      if ((s.left + s.right) / 2 < c.x && s.right > c.x - halfW) c.x = s.right + halfW;
    }
  // The ground under the view's centre (the lowest solid top there below the
  // centre) stays above the touch controls: the view does not rise with the
  // player onto a fence or a bale, or in a jump, so far that the ground and
  // what stands on it go behind them.
  float floor = std::numeric_limits<float>::infinity();
  for (const Solid& s : solids)
    if (s.left <= c.x && c.x <= s.right && s.top < c.y) floor = std::min(floor, s.top);
  float top = controlsTop(world);
  if (std::isfinite(floor) && top > 0)
    c.y = std::min(c.y, floor + (kLogicalHeight / 2.0f - top) / ppu);
  WorldView view = camera;
  view.centre_ = c;
  return view;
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
