// The game's levels played headless, each by its scripted run of
// tests/golden/runs.json (its sample script for 1230 frames, --shutdown), as
// tools/scene-dumps plays them: the player moves, fires and kills, picks up
// the drops, and is still in the level with the clock running when the run
// ends.
#include <gtest/gtest.h>

#include <string>

#include "support/dump.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

struct LevelRun {
  const char* name;
  int scene;
  int kills;                 // basic zombies the script kills (the "zomb" statistic)
  const char* placedZombie;  // a zombie of the scene the script kills, or nullptr
  int health;                // the player's at the end: packs, first aid, cacti
};

const LevelRun kLevels[] = {
    {"Level", 1, 6, nullptr, 160},            // three health packs
    {"Desert", 4, 0, "RockZombie", 65},       // one cactus
    {"Speed", 5, 2, nullptr, 120},            // one health pack
    {"Oreshek", 7, 0, "RockZombie", 115},     // the pack, less the stone giant reaching the player
    {"Community", 8, 2, "BloxaZombie", 170},  // a first-aid kit, a pack
};

class Levels : public ::testing::TestWithParam<LevelRun> {};

TEST_P(Levels, PlayedByItsScript) {
  const LevelRun& level = GetParam();
  SimOptions o = scriptedRun(level.scene);
  ASSERT_EQ(o.frames, 1230);  // 20.5 s
  const Dump dump = runSim(o);

  EXPECT_TRUE(dump["warnings"].empty()) << dump["warnings"].dump();
  // Still alive in the level: no defeat, no countdown over yet.
  EXPECT_EQ(dump["scene"]["index"], level.scene);
  ASSERT_EQ(dump["loads"].size(), 1u) << dump["loads"].dump();

  // The clock shows one second ahead of the 20.5 s played.
  EXPECT_EQ(label(dump, "TimerText"), "00 : 21");
  EXPECT_EQ(count(dump, "Player"), 1);
  const Dump* player = object(dump, "Player");
  ASSERT_NE(player, nullptr);
  const Dump* health = fields(*player, "Health");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ((*health)["health"], level.health);
  // Kills reach the statistic on screen and the store at the end.
  EXPECT_EQ(stored(dump, "zomb"), level.kills);
  EXPECT_EQ(label(dump, "HUD/Kills"), std::to_string(level.kills));
  if (level.placedZombie) {
    EXPECT_EQ(count(dump, level.placedZombie), 0) << level.placedZombie << " survived";
  }
  // The drops were picked up: coins counted on screen and stored.
  EXPECT_GT(stored(dump, "coins"), 0);
  EXPECT_EQ(label(dump, "HUD/Coins"), std::to_string(stored(dump, "coins")));
  EXPECT_EQ(stored(dump, "stata"), stored(dump, "coins"));
}

INSTANTIATE_TEST_SUITE_P(Game, Levels, ::testing::ValuesIn(kLevels), RowName());

}  // namespace
}  // namespace horde::test
