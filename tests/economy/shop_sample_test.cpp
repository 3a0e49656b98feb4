// The shop sample of data/ played headless with its input script, as
// `horde sim` plays it: what the player sees at the stops along the way and
// the store once the scene was left.
#include <gtest/gtest.h>

#include <string>

#include "support/dump.h"

namespace horde::test {
namespace {

SimOptions shopRun(long long frames) {
  SimOptions o = sampleRun(0, "shop.input.json", frames);
  o.orderFile = "samples/shop.order.json";
  return o;
}

TEST(ShopSample, ReelStopsOnADropAfterTheHelmetAndTheCaseArePaid) {
  const Dump dump = runSim(shopRun(899));
  EXPECT_TRUE(dump["warnings"].empty()) << dump["warnings"].dump();
  EXPECT_EQ(labelShown(dump, "Helmet/Price"), false);
  EXPECT_EQ(label(dump, "Helmet/Coins"), "20");
  EXPECT_EQ(labelShown(dump, "Skin/Price"), true);  // no eggs: refused
  EXPECT_EQ(label(dump, "CaseShop/Diamonds"), "400");
  EXPECT_EQ(label(dump, "Purchases"), "1");
  int shownDrops = 0;
  for (const char* kind : {"Black", "Blue", "Purple", "Red", "Yellow", "Knife"})
    shownDrops += labelShown(dump, std::string("CasePanel/Drop/") + kind) ? 1 : 0;
  EXPECT_EQ(shownDrops, 1);
  EXPECT_EQ(stored(dump, "coins"), 20);
  EXPECT_EQ(stored(dump, "diamonds"), 400);
  EXPECT_EQ(stored(dump, "HelmetAccess"), 1);
}

TEST(ShopSample, StoreAfterTheSceneIsLeftHoldsThePurchasesAndTheReward) {
  const Dump dump = runSim(shopRun(-1));
  ASSERT_EQ(dump["loads"].size(), 2u);
  EXPECT_EQ(stored(dump, "coins"), 30);  // 80 - 60 for the helmet + 10 for the black drop
  EXPECT_EQ(stored(dump, "diamonds"), 400);
  EXPECT_EQ(stored(dump, "stata"), 80);
  EXPECT_EQ(stored(dump, "buy"), 1);
  EXPECT_EQ(stored(dump, "HelmetAccess"), 1);
  EXPECT_EQ(stored(dump, "whyLog31"), 1);
  EXPECT_EQ(stored(dump, "whyLog32"), 1);
  EXPECT_EQ(storedValue(dump, "EggSkinAccess"), nullptr);
  // The reloaded shop shows the helmet as bought.
  EXPECT_EQ(labelShown(dump, "Helmet/Price"), false);
}

}  // namespace
}  // namespace horde::test
