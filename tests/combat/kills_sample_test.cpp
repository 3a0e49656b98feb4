// The kills sample of the data folder, played as `horde sim` plays it: the
// basic zombies killed in the first scene are stored under "zomb" when the
// scene is replaced, and the next scene's statistic shows them.
#include <gtest/gtest.h>

#include <string>

#include "app/sim.h"

namespace horde::test {
namespace {

TEST(KillsSample, KillsAreCountedIntoZombAcrossTheSceneSwitch) {
  SimOptions o;
  o.dataDir = HORDE_SOURCE_DATA;
  o.orderFile = "samples/kills.order.json";
  o.scene = 0;
  o.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/kills.input.json";
  o.frames = 150;
  nlohmann::ordered_json dump = runSim(o);

  EXPECT_EQ(dump["scene"]["name"], "Tally");
  ASSERT_EQ(dump["store"].size(), 1u);
  EXPECT_EQ(dump["store"][0]["key"], "zomb");
  EXPECT_EQ(dump["store"][0]["value"], 4);
  std::string shown;
  for (auto& l : dump["labels"])
    if (l["path"] == "Kills") shown = l["text"];
  EXPECT_EQ(shown, "4");
  EXPECT_TRUE(dump["warnings"].empty());
}

}  // namespace
}  // namespace horde::test
