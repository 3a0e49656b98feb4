// The kills sample of the data folder, played as `horde sim` plays it: the
// basic zombies killed in the first scene are stored under "zomb" when the
// scene is replaced, and the next scene's statistic shows them.
#include <gtest/gtest.h>

#include <string>

#include "support/dump.h"

namespace horde::test {
namespace {

TEST(KillsSample, KillsAreCountedIntoZombAcrossTheSceneSwitch) {
  SimOptions o = sampleRun(0, "kills.input.json", 150);
  o.orderFile = "samples/kills.order.json";
  const Dump dump = runSim(o);

  EXPECT_EQ(dump["scene"]["name"], "Tally");
  ASSERT_EQ(dump["store"].size(), 1u);
  EXPECT_EQ(dump["store"][0]["key"], "zomb");
  EXPECT_EQ(dump["store"][0]["value"], 4);
  EXPECT_EQ(label(dump, "Kills"), "4");
  EXPECT_TRUE(dump["warnings"].empty());
}

}  // namespace
}  // namespace horde::test
