// What the player sees of each level in its first frame, through the camera
// as the window draws it: no HUD element lies over the level's walls, crates
// or ground.
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "frontend/screen_layout.h"
#include "frontend/ui_elements.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

using frontend::LogicalRect;
using frontend::WorldView;

// The level's geometry: solid boxes of the "Ground" layer that no body moves,
// as the screen shows them (the larger of the collider and its picture).
std::vector<LogicalRect> geometry(World& world, const WorldView& view) {
  const int ground = world.layers().index("Ground");
  std::vector<LogicalRect> rects;
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy() || o->layer() != ground || o->get<Body>()) continue;
    const BoxCollider* box = o->get<BoxCollider>();
    if (!box || box->isTrigger) continue;
    Vec2 size = box->size;
    if (const SpriteRenderer* sprite = o->get<SpriteRenderer>())
      size = {std::max(size.x, sprite->size.x), std::max(size.y, sprite->size.y)};
    Vec3 scale = o->scale();
    Vec2 half{size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2};
    Vec2 c = o->position().xy() + box->offset;
    Vec2 low = view.toLogical(c - half), high = view.toLogical(c + half);
    rects.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
  }
  return rects;
}

bool overlap(const LogicalRect& a, const LogicalRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool onScreen(const LogicalRect& r) {
  return overlap(r, {0, 0, frontend::kLogicalWidth, frontend::kLogicalHeight});
}

// The touch controls (run, jump, fire, the second weapons) stand in a row
// along the bottom edge, over the road by design, where the thumbs are;
// everything else on the screen is the HUD.
bool playControl(const ScreenRect& rect) { return rect.anchor.rfind("bottom", 0) == 0; }

class FirstFrame : public ::testing::TestWithParam<LevelScene> {};

TEST_P(FirstFrame, NoHudElementLiesOverTheLevelGeometry) {
  GameLevel g(GetParam().scene);
  WorldView view = WorldView::of(g.world());
  std::vector<LogicalRect> walls = geometry(g.world(), view);
  ASSERT_FALSE(walls.empty());
  int hud = 0;
  for (const frontend::UiElement& e : frontend::uiElements(g.world(), view)) {
    if (!e.object->activeInHierarchy() || !onScreen(e.rect)) continue;
    const ScreenRect* rect = nullptr;
    if (auto* c = dynamic_cast<Label*>(e.component)) rect = &c->rect;
    if (auto* c = dynamic_cast<Image*>(e.component)) rect = &c->rect;
    if (auto* c = dynamic_cast<Button*>(e.component)) rect = &c->rect;
    if (auto* c = dynamic_cast<Slider*>(e.component)) rect = &c->rect;
    if (auto* c = dynamic_cast<TextField*>(e.component)) rect = &c->rect;
    if (!rect || !rect->screenSpace || playControl(*rect)) continue;
    ++hud;
    for (const LogicalRect& w : walls)
      EXPECT_FALSE(overlap(e.rect, w))
          << e.object->path() << " (" << e.rect.x << ", " << e.rect.y << ", " << e.rect.w << " x "
          << e.rect.h << ") lies over geometry at (" << w.x << ", " << w.y << ", " << w.w << " x "
          << w.h << ")";
  }
  EXPECT_GT(hud, 0);
}

INSTANTIATE_TEST_SUITE_P(Game, FirstFrame, ::testing::ValuesIn(kLevelScenes), RowName());

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
