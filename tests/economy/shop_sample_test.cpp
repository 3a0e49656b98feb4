// The shop sample of data/ played headless with its input script, as
// `horde sim` plays it: what the player sees at the stops along the way and
// the store once the scene was left.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/sim.h"

namespace horde::test {
namespace {

SimOptions sampleRun(long long frames) {
  SimOptions o;
  o.dataDir = HORDE_SOURCE_DATA;
  o.orderFile = "samples/shop.order.json";
  o.scene = 0;
  o.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/shop.input.json";
  o.frames = frames;
  return o;
}

std::map<std::string, int> store(const nlohmann::ordered_json& dump) {
  std::map<std::string, int> s;
  for (const auto& e : dump["store"]) s[e["key"].get<std::string>()] = e["value"].get<int>();
  return s;
}

// Labels by path, with whether they are shown.
std::map<std::string, std::pair<std::string, bool>> labels(const nlohmann::ordered_json& dump) {
  std::map<std::string, std::pair<std::string, bool>> l;
  for (const auto& e : dump["labels"])
    l[e["path"].get<std::string>()] = {e["text"].get<std::string>(), e["active"].get<bool>()};
  return l;
}

TEST(ShopSample, ReelStopsOnADropAfterTheHelmetAndTheCaseArePaid) {
  const nlohmann::ordered_json dump = runSim(sampleRun(899));
  EXPECT_TRUE(dump["warnings"].empty()) << dump["warnings"].dump();
  auto l = labels(dump);
  EXPECT_EQ(l["Helmet/Price"].second, false);
  EXPECT_EQ(l["Helmet/Coins"].first, "20");
  EXPECT_EQ(l["Skin/Price"].second, true);  // no eggs: refused
  EXPECT_EQ(l["CaseShop/Diamonds"].first, "400");
  EXPECT_EQ(l["Purchases"].first, "1");
  int shownDrops = 0;
  for (const char* kind : {"Black", "Blue", "Purple", "Red", "Yellow", "Knife"})
    shownDrops += l[std::string("CasePanel/Drop/") + kind].second ? 1 : 0;
  EXPECT_EQ(shownDrops, 1);
  auto s = store(dump);
  EXPECT_EQ(s["coins"], 20);
  EXPECT_EQ(s["diamonds"], 400);
  EXPECT_EQ(s["HelmetAccess"], 1);
}

TEST(ShopSample, StoreAfterTheSceneIsLeftHoldsThePurchasesAndTheReward) {
  const nlohmann::ordered_json dump = runSim(sampleRun(-1));
  ASSERT_EQ(dump["loads"].size(), 2u);
  auto s = store(dump);
  EXPECT_EQ(s["coins"], 30);  // 80 - 60 for the helmet + 10 for the black drop
  EXPECT_EQ(s["diamonds"], 400);
  EXPECT_EQ(s["stata"], 80);
  EXPECT_EQ(s["buy"], 1);
  EXPECT_EQ(s["HelmetAccess"], 1);
  EXPECT_EQ(s["whyLog31"], 1);
  EXPECT_EQ(s["whyLog32"], 1);
  EXPECT_EQ(s.count("EggSkinAccess"), 0u);
  // The reloaded shop shows the helmet as bought.
  EXPECT_EQ(labels(dump)["Helmet/Price"].second, false);
}

}  // namespace
}  // namespace horde::test
