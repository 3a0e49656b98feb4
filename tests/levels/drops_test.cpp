// What a zombie drops in the game's levels: there at once where it fell, and gone 20 s later when
// nobody collects it, so that a long session leaves no pile behind.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/game_level.h"
#include "game/combat/player_health.h"

namespace horde::test {
namespace {

class Drops : public ::testing::TestWithParam<LevelScene> {};

// The basic zombie's drops (Coin, HealthPack, CoinTwo) within a few units of `at`.
size_t dropsNear(World& world, Vec3 at) {
  size_t n = 0;
  for (SceneObject* o : world.objects())
    if ((o->name() == "Coin" || o->name() == "CoinTwo" || o->name() == "HealthPack") &&
        std::abs(o->position().x - at.x) < 2 && std::abs(o->position().y - at.y) < 2)
      ++n;
  return n;
}

TEST_P(Drops, AnUncollectedDropStaysTwentySecondsAndIsThenGone) {
  GameLevel level(GetParam().scene);
  World& world = level.world();
  SceneObject* zombieTemplate = world.findByPath("#Zombie", false);
  ASSERT_NE(zombieTemplate, nullptr);
  SceneObject* player = world.findByTag("Player");
  ASSERT_NE(player, nullptr);
  // Well above the player, where nothing else falls.
  const Vec3 at = player->position() + Vec3{0, 40, 0};
  SceneObject* zombie = world.copy(zombieTemplate->ref(), at);
  ASSERT_TRUE(world.callOperation(*zombie, "ZombieHealth", "TakeDamage", 100));
  level.frame();
  EXPECT_EQ(dropsNear(world, at), 3u);
  // The player stands still: kept alive, so that the level is not left while it waits.
  auto wait = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      if (auto* health = dynamic_cast<Health*>(player->findComponent("Health")))
        health->health = 1000000;
      level.frame();
    }
  };
  wait(60 * 20 - 10);
  EXPECT_EQ(dropsNear(world, at), 3u) << "gone before 20 s";
  wait(20);
  EXPECT_EQ(dropsNear(world, at), 0u) << "still there after 20 s";
  EXPECT_EQ(level.active(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Levels, Drops, ::testing::ValuesIn(kLevelScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horde::test
