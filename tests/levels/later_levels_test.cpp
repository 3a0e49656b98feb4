// The knife, small, winter, pony and you-zombie levels played headless by their
// scripted runs of tests/golden/runs.json, as tools/scene-dumps plays them:
// what the player has seen part-way (the first kill, the clock) and what is
// kept at the end (kills, coins, diamonds, the scene it ends in), with no
// warning on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/dump.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

// The player's Health, or -1 when there is no player.
int health(const Dump& d) {
  if (const Dump* o = object(d, "Player"))
    if (const Dump* f = fields(*o, "Health")) return (*f)["health"];
  return -1;
}

// The level clock shows one second ahead of the game time played.
std::string clockAfter(long long frames) {
  int shown = static_cast<int>(frames / 60) + 1;
  char text[16];
  std::snprintf(text, sizeof text, "%02d : %02d", shown / 60, shown % 60);
  return text;
}

struct LevelRun {
  const char* name;
  int scene;
  long long checkFrame;  // part-way: the first kill is on screen, the clock runs
  int endScene;          // where the run ends (15 leads to the reward scene)
  int kills;             // basic zombies killed, stored under "zomb"
  int coins;
  int diamonds;
  std::function<void(const Dump&)> level;  // what is particular to the level
};

const LevelRun kLevels[] = {
    {"Knife", 11, 880, 11, 2, 8, 1,
     [](const Dump& d) {
       // The rifle fires only from frame 900: the first walker fell to the
       // knife, whose strikes are gone 0.1 s after each blow.
       EXPECT_EQ(count(d, "Nozh"), 0);
       // Two heal packs, less a walker's touch before the knife and the
       // touch of one shot dead in the step it reached the player.
       EXPECT_EQ(health(d), 115);
     }},
    {"Small", 12, 470, 12, 1, 4, 1,
     [](const Dump& d) {
       // The companion, started at x = -5, has glided to the player and rests there.
       const Dump* player = object(d, "Player");
       const Dump* companion = object(d, "Companion");
       ASSERT_TRUE(player && companion);
       EXPECT_GT((*player)["position"][0].get<double>(), 5.0);
       EXPECT_NEAR((*companion)["position"][0].get<double>(),
                   (*player)["position"][0].get<double>(), 1e-4);
       EXPECT_NEAR((*companion)["position"][1].get<double>(),
                   (*player)["position"][1].get<double>(), 1e-4);
     }},
    {"Winter", 13, 430, 13, 1, 14, 0,
     [](const Dump& d) {
       // Both blocks melted on their coals and were counted; the walkers that
       // came out and the elder fell to their own guns (the elder's egg).
       EXPECT_EQ(stored(d, "Armorr"), 2);
       EXPECT_EQ(label(d, "IceCount"), "2");
       EXPECT_EQ(object(d, "IceNear"), nullptr);
       EXPECT_EQ(object(d, "IceFar"), nullptr);
       EXPECT_EQ(count(d, "ZombieBloxa"), 0);
       EXPECT_EQ(count(d, "ZombieStarsh"), 0);
       EXPECT_GE(stored(d, "eggs"), 1);
     }},
    {"Poni", 15, 585, 14, 9, 59, 3,
     [](const Dump& d) {
       // The chest at the end of the road led to the bonus reward scene.
       ASSERT_EQ(d["loads"].size(), 2u);
       EXPECT_EQ(d["loads"][1]["index"], 14);
       EXPECT_EQ(d["loads"][1]["name"], "BonusReward");
     }},
    {"YouZombie", 16, 570, 16, 6, 18, 0,
     [](const Dump& d) {
       // The jump took the right heal kit: 50 more, past the maximum of 100
       // (and the heal packs of 20 the walkers dropped, six of them).
       EXPECT_EQ(object(d, "MedkitRight"), nullptr);
       ASSERT_NE(object(d, "MedkitLeft"), nullptr);
       EXPECT_EQ(health(d), 270);
       EXPECT_EQ(count(d, "Ally"), 0);  // each ally is gone 1.5 s after it came out
     }},
};

// The level's scripted run, stopped after `frames` when given.
Dump play(const LevelRun& level, long long frames = -1) {
  SimOptions o = scriptedRun(level.scene);
  if (frames >= 0) o.frames = frames;
  return runSim(o);
}

class LaterLevels : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LaterLevels, PlayedByItsScript) {
  const LevelRun& level = GetParam();

  // Part-way: still in the level, one kill on screen, the clock ticking.
  // (Knife: before the rifle's first shot; YouZombie: before a rifle shot
  // can land, so the kill is the first ally's.)
  Dump part = play(level, level.checkFrame);
  EXPECT_TRUE(part["warnings"].empty()) << part["warnings"].dump();
  EXPECT_EQ(part["scene"]["index"], level.scene);
  EXPECT_EQ(label(part, "HUD/Kills"), "1");
  EXPECT_EQ(label(part, "TimerText"), clockAfter(level.checkFrame));
  EXPECT_EQ(stored(part, "zomb"), 1);

  Dump end = play(level);
  const long long frames = scriptedRun(level.scene).frames;
  EXPECT_TRUE(end["warnings"].empty()) << end["warnings"].dump();
  EXPECT_EQ(end["scene"]["index"], level.endScene);
  EXPECT_EQ(stored(end, "Die"), 0);
  EXPECT_EQ(stored(end, "zomb"), level.kills);
  EXPECT_EQ(stored(end, "coins"), level.coins);
  EXPECT_EQ(stored(end, "stata"), level.coins);
  EXPECT_EQ(stored(end, "diamonds"), level.diamonds);
  if (level.endScene == level.scene) {
    EXPECT_EQ(end["loads"].size(), 1u) << end["loads"].dump();
    EXPECT_EQ(label(end, "TimerText"), clockAfter(frames));
    EXPECT_EQ(label(end, "HUD/Kills"), std::to_string(level.kills));
    EXPECT_EQ(label(end, "HUD/Coins"), std::to_string(level.coins));
    EXPECT_EQ(count(end, "Player"), 1);
  }
  level.level(end);
}

INSTANTIATE_TEST_SUITE_P(Game, LaterLevels, ::testing::ValuesIn(kLevels), RowName());

}  // namespace
}  // namespace horde::test
