// The sample level in data/ played headless with its input script: zombies
// come and pursue, shots kill them, the clock ticks, contact lowers the bar,
// and the countdown ends the level in the reward scene.
#include <gtest/gtest.h>

#include <string>

#include "app/sim.h"

namespace horde {
namespace {

using Json = nlohmann::ordered_json;

SimOptions sampleRun(long long frames) {
  SimOptions o;
  o.dataDir = HORDE_SOURCE_DATA;
  o.orderFile = "samples/level.order.json";
  o.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/level.input.json";
  o.frames = frames;
  return o;
}

const Json* objectAt(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}
const Json* fieldsOf(const Json& object, const std::string& cls) {
  for (const Json& c : object["components"])
    if (c["class"] == cls) return &c["fields"];
  return nullptr;
}
std::string labelAt(const Json& dump, const std::string& path) {
  for (const Json& l : dump["labels"])
    if (l["path"] == path) return l["text"];
  return "<none>";
}

TEST(SampleLevel, PlaysThroughToTheRewardScene) {
  // Mid-level, after both kills: the second zombie touched the player too.
  Json mid = runSim(sampleRun(1100));
  EXPECT_EQ(mid["scene"]["index"], 0);
  EXPECT_EQ(labelAt(mid, "HUD/TimerText"), "00 : 19");
  EXPECT_EQ(labelAt(mid, "HUD/Countdown"), "2");
  EXPECT_EQ(labelAt(mid, "HUD/Kills"), "2");
  const Json* player = objectAt(mid, "Player");
  ASSERT_NE(player, nullptr);
  int health = (*fieldsOf(*player, "Health"))["health"];
  EXPECT_LT(health, 100);
  EXPECT_GT(health, 0);
  const Json* bar = objectAt(mid, "HUD/HP");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ((*fieldsOf(*bar, "Slider"))["value"], static_cast<float>(health));
  EXPECT_LT(static_cast<float>((*player)["position"][0]), -4);  // ran right, then stood
  int walkers = 0, remains = 0;
  for (const Json& o : mid["objects"]) {
    walkers += o["path"] == "Walker";
    remains += o["path"] == "Remains";
  }
  EXPECT_EQ(walkers, 1);  // the third, still on its way
  EXPECT_EQ(remains, 6);  // three drops from each kill
  EXPECT_EQ(mid["sounds"].size(), 4u);

  Json end = runSim(sampleRun(-1));
  EXPECT_EQ(end["scene"]["name"], "Reward");
  ASSERT_EQ(end["loads"].size(), 2u);
  EXPECT_EQ(end["loads"][1]["index"], 6);
  ASSERT_EQ(end["store"].size(), 1u);
  EXPECT_EQ(end["store"][0]["key"], "zomb");
  EXPECT_EQ(end["store"][0]["value"], 2);
  EXPECT_TRUE(end["warnings"].empty());
}

}  // namespace
}  // namespace horde
