// The sample level in data/ played headless with its input script: zombies
// come and pursue, shots kill them, the clock ticks, contact lowers the bar,
// and the countdown ends the level in the reward scene.
#include <gtest/gtest.h>

#include <string>

#include "support/dump.h"

namespace horde::test {
namespace {

SimOptions levelRun(long long frames) {
  SimOptions o = sampleRun(0, "level.input.json", frames);
  o.orderFile = "samples/level.order.json";
  return o;
}

TEST(SampleLevel, PlaysThroughToTheRewardScene) {
  // Mid-level, after both kills: the second zombie touched the player too.
  const Dump mid = runSim(levelRun(1100));
  EXPECT_EQ(mid["scene"]["index"], 0);
  EXPECT_EQ(label(mid, "HUD/TimerText"), "00 : 19");
  EXPECT_EQ(label(mid, "HUD/Countdown"), "2");
  EXPECT_EQ(label(mid, "HUD/Kills"), "2");
  const Dump* player = object(mid, "Player");
  ASSERT_NE(player, nullptr);
  const Dump* playerHealth = fields(*player, "Health");
  ASSERT_NE(playerHealth, nullptr);
  int health = (*playerHealth)["health"];
  EXPECT_LT(health, 100);
  EXPECT_GT(health, 0);
  const Dump* bar = object(mid, "HUD/HP");
  ASSERT_NE(bar, nullptr);
  const Dump* slider = fields(*bar, "Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ((*slider)["value"], static_cast<float>(health));
  EXPECT_LT(static_cast<float>((*player)["position"][0]), -4);  // ran right, then stood
  EXPECT_EQ(count(mid, "Walker"), 1);                           // the third, still on its way
  EXPECT_EQ(count(mid, "Remains"), 6);                          // three drops from each kill
  EXPECT_EQ(mid["sounds"].size(), 4u);

  const Dump end = runSim(levelRun(-1));
  EXPECT_EQ(end["scene"]["name"], "Reward");
  ASSERT_EQ(end["loads"].size(), 2u);
  EXPECT_EQ(end["loads"][1]["index"], 6);
  ASSERT_EQ(end["store"].size(), 1u);
  EXPECT_EQ(end["store"][0]["key"], "zomb");
  EXPECT_EQ(end["store"][0]["value"], 2);
  EXPECT_TRUE(end["warnings"].empty());
}

}  // namespace
}  // namespace horde::test
