// How the real shop answers the player: the promo panel's message stands
// beside the field, which keeps only what the player types, and a purchase
// refused for too little to pay is heard as a refusal.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/ui.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

constexpr int kShop = 3;

class ShopAnswers : public ::testing::Test {
 protected:
  // Sends typed text to the promo field, as the keyboard does.
  void type(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Type;
    e.target = "PromoPanel/Code";
    e.text = text;
    g.world().input().queue(e);
    g.frame();
  }
  void press(const std::string& path) {
    g.press(path);
    g.frame();
  }
  bool shown(const std::string& path) { return g.world().findByPath(path) != nullptr; }
  std::string field() { return g.object("PromoPanel/Code").get<TextField>()->text; }
  std::string message() { return g.object("PromoPanel/Message").get<Label>()->text; }
  int refusals() {
    int n = 0;
    for (const auto& s : g.world().log().sounds) n += s.clip == "refuse";
    return n;
  }

  GameLevel g{kShop};
};

TEST_F(ShopAnswers, AWrongCodeIsAnsweredBesideTheFieldAndTheNextCodeStillWorks) {
  press("ShopUI/PromoOpen");
  type("WRONG");
  press("PromoPanel/Check");
  EXPECT_EQ(message(), "Неверный код!");
  EXPECT_EQ(field(), "");

  type("MONETY-50");
  EXPECT_EQ(field(), "MONETY-50");
  press("PromoPanel/Check");
  EXPECT_EQ(message(), "+50 монет!");
  EXPECT_EQ(field(), "");
  EXPECT_EQ(g.object("PromoPanel/Coins").get<Label>()->text, "50");

  // The egg code answers in the same place.
  type("NOT-EGGS");
  press("PromoPanel/EggCheck");
  EXPECT_EQ(message(), "Неверный код!");
  EXPECT_EQ(field(), "");
}

struct Purchase {
  const char* name;
  const char* page;  // the shop page's tab
  const char* buy;   // its buy button
};

const Purchase kPurchases[] = {
    {"Coins", "ShopUI/Tabs/Coins", "ShopUI/Pages/Coins/Iron/Buy"},
    {"Tokens", "ShopUI/Tabs/Tokens", "ShopUI/Pages/Tokens/Veteran/Buy"},
    {"Case", "ShopUI/Tabs/Cases", "ShopUI/Pages/Cases/Case/Buy"},
    {"Eggs", "ShopUI/Tabs/Loadout", "ShopUI/Pages/Loadout/Background/Buy"},
};

class RefusedPurchase : public ShopAnswers, public ::testing::WithParamInterface<Purchase> {};

TEST_P(RefusedPurchase, WithNothingToPayIsHeardAndBuysNothing) {
  press(GetParam().page);
  g.frame();
  ASSERT_TRUE(shown(GetParam().buy)) << GetParam().buy;
  press(GetParam().buy);
  EXPECT_EQ(refusals(), 1);
  // Pages may store their counters' zeros; nothing is unlocked or counted.
  for (const PrefEntry& e : g.prefs().Entries()) EXPECT_EQ(std::get<int32_t>(e.value), 0) << e.key;
}

INSTANTIATE_TEST_SUITE_P(Shop, RefusedPurchase, ::testing::ValuesIn(kPurchases), RowName());

TEST_F(ShopAnswers, APaidPurchaseIsNotRefused) {
  GameLevel rich(kShop, [](PrefStore& p) { p.WriteInt("coins", 100); });
  rich.press("ShopUI/Pages/Coins/Iron/Buy");
  rich.frame();
  EXPECT_EQ(rich.prefs().ReadInt("IronArmorAccess"), 1);
  for (const auto& s : rich.world().log().sounds) EXPECT_NE(s.clip, "refuse");
}

}  // namespace
}  // namespace horde::test
