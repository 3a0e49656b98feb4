// Where each level's zombies come into sight: released at the right edge of
// the camera's view as the window draws it, neither beyond it (shot before
// the player ever sees them) nor in the middle of the screen.
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "frontend/screen_layout.h"
#include "game/combat/player_health.h"
#include "game/waves/spawners.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

using frontend::LogicalRect;
using frontend::WorldView;

// A zombie released here is fully in sight and no further than this from the
// right edge of the view (world units): it walks in rather than popping up
// in the middle of the screen.
constexpr float kEdgeBand = 3.0f;

struct Span {
  float left, right;
};

// Where a spawner's zombie stands when released: its picture's width about
// the spawn point.
Span releasedAt(const PeriodicSpawner& s) {
  const SceneObject* point = s.spawnPoint.get();
  const SceneObject* zombie = s.zombieTemplate.get();
  float half = 0.5f;
  if (zombie)
    if (const SpriteRenderer* sprite = zombie->get<SpriteRenderer>()) half = sprite->size.x / 2;
  float x = point ? point->position().x : 0;
  return {x - half, x + half};
}

// Allies come out at the player's post; only zombies walk in from the edge.
bool releasesZombies(const PeriodicSpawner& s) {
  return s.spawnPoint.get() && s.zombieTemplate.get() && s.zombieTemplate->tag() == "Zombie";
}

// Checks every spawner's release point against the view of the moment.
void expectSpawnsAtTheRightEdge(GameLevel& g, const std::string& when) {
  WorldView view = WorldView::of(g.world());
  float viewLeft = view.toWorld({0, 0}).x;
  float viewRight = view.toWorld({frontend::kLogicalWidth, 0}).x;
  int spawners = 0;
  for (SceneObject* o : g.world().objects())
    if (PeriodicSpawner* s = o->get<PeriodicSpawner>()) {
      if (!releasesZombies(*s)) continue;
      ++spawners;
      Span z = releasedAt(*s);
      SCOPED_TRACE(when + ": " + o->name() + " at " + s->spawnPoint->name());
      EXPECT_GE(z.left, viewLeft);
      EXPECT_LE(z.right, viewRight) << "released out of sight";
      EXPECT_GE(z.right, viewRight - kEdgeBand) << "released far inside the view";
    }
  EXPECT_GT(spawners, 0);
}

class SpawnPoints : public ::testing::TestWithParam<LevelScene> {};

TEST_P(SpawnPoints, ZombiesComeIntoSightAtTheRightEdge) {
  GameLevel g(GetParam().scene);
  expectSpawnsAtTheRightEdge(g, "first frame");
}

// Poni is one long road: its walkers keep coming in at the edge of the view
// wherever the player has run to, and still land on the road near its end.
TEST(LongRun, PoniReleasesAtTheEdgeOfTheViewAllAlongTheRoad) {
  GameLevel g(15);
  for (float x : {30.0f, 75.0f, 120.0f}) {
    g.object("Player").setPosition({x, 0.95f, 0});
    g.frames(30);
    expectSpawnsAtTheRightEdge(g, "player at x = " + std::to_string(x));
  }

  // Just before the reward chest: every release point is still above the road.
  g.object("Player").setPosition({143, 0.95f, 0});
  g.frame();
  const SceneObject& wall = g.object("WallRight");
  float roadEnd = wall.position().x - wall.get<BoxCollider>()->size.x / 2;
  for (SceneObject* o : g.world().objects())
    if (PeriodicSpawner* s = o->get<PeriodicSpawner>(); s && releasesZombies(*s)) {
      EXPECT_LT(releasedAt(*s).right, roadEnd) << o->name() << " releases past the road";
    }
}

// Poni's spawners are held back by nothing: a player who stays at the start and lets the
// walkers come (too tough here to be worn down) meets three more every 8.5 s.
TEST(LongRun, PoniKeepsReleasingWhateverStands) {
  GameLevel g(15);
  auto* health = dynamic_cast<HealthPool*>(g.object("Player").findComponent("Health"));
  ASSERT_NE(health, nullptr);
  health->health = 1000000;
  health->maxHealth = 1000000;
  g.frames(61 * 60);  // seven periods
  int walkers = 0;
  for (SceneObject* o : g.world().objects())
    walkers += o->name() == "Walker" && !o->isTemplate() && o->activeInHierarchy();
  EXPECT_EQ(walkers, 21);
  EXPECT_EQ(g.active(), 15);
}

INSTANTIATE_TEST_SUITE_P(Game, SpawnPoints, ::testing::ValuesIn(kLevelScenes), RowName());

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
