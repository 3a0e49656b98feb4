// How the real shop answers the player: the promo panel answers in its field, over the typed
// text, and says nothing to a code already used; a press without enough to pay, or on an item
// already bought, changes nothing and shows nothing, not even a sound.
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
  void clearField() { g.object("PromoPanel/Code").get<TextField>()->setText(""); }
  void press(const std::string& path) {
    g.press(path);
    g.frame();
  }
  bool shown(const std::string& path) { return g.world().findByPath(path) != nullptr; }
  std::string field() { return g.object("PromoPanel/Code").get<TextField>()->text; }
  // Sounds other than the music and the buttons' own clicks and hovers.
  static bool fromTheShop(const std::string& clip) {
    return clip != "music" && clip != "click" && clip != "hover";
  }
  int shopSounds() {
    int n = 0;
    for (const auto& s : g.world().log().sounds) n += fromTheShop(s.clip);
    return n;
  }

  GameLevel g{kShop};
};

TEST_F(ShopAnswers, ThePanelAnswersInTheFieldAndAUsedCodeLeavesTheTypedText) {
  press("ShopUI/PromoOpen");
  EXPECT_FALSE(shown("PromoPanel/Message")) << "no answer beside the field";
  type("WRONG");
  press("PromoPanel/Check");
  EXPECT_EQ(field(), "Неверный код!");

  clearField();
  type("MONETY-50");
  press("PromoPanel/Check");
  EXPECT_EQ(field(), "+50 монет!");
  EXPECT_EQ(g.object("PromoPanel/Coins").get<Label>()->text, "50");

  // Used: nothing changes and nothing is shown.
  clearField();
  type("MONETY-50");
  press("PromoPanel/Check");
  EXPECT_EQ(field(), "MONETY-50");
  EXPECT_EQ(g.object("PromoPanel/Coins").get<Label>()->text, "50");

  // The egg code answers in the same field.
  clearField();
  type("NOT-EGGS");
  press("PromoPanel/EggCheck");
  EXPECT_EQ(field(), "Неверный код!");
  EXPECT_EQ(shopSounds(), 0);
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

TEST_P(RefusedPurchase, WithNothingToPayChangesNothingAndShowsNothing) {
  press(GetParam().page);
  g.frame();
  ASSERT_TRUE(shown(GetParam().buy)) << GetParam().buy;
  const size_t sounds = g.world().log().sounds.size();
  press(GetParam().buy);
  EXPECT_EQ(shopSounds(), 0) << "no sound of refusal";
  EXPECT_LE(g.world().log().sounds.size(), sounds + 1) << "at most the button's click";
  // Pages may store their counters' zeros; nothing is unlocked or counted.
  for (const PrefEntry& e : g.prefs().entries()) EXPECT_EQ(std::get<int32_t>(e.value), 0) << e.key;
}

INSTANTIATE_TEST_SUITE_P(Shop, RefusedPurchase, ::testing::ValuesIn(kPurchases), RowName());

TEST_F(ShopAnswers, AnItemAlreadyBoughtIsSilentToAnotherPress) {
  GameLevel rich(kShop, [](PrefStore& p) { p.writeInt("coins", 500); });
  rich.press("ShopUI/Pages/Coins/Iron/Buy");
  rich.frame();
  EXPECT_EQ(rich.prefs().readInt("IronArmorAccess"), 1);
  EXPECT_EQ(rich.prefs().readInt("coins"), 440);
  // Its buy button is hidden with the price; the operation is still there to be bound.
  ASSERT_TRUE(rich.world().callOperation(rich.object("ShopUI/Pages/Coins/Iron"), "Shop",
                                         "OnButtonDown", std::nullopt));
  rich.frame();
  EXPECT_EQ(rich.prefs().readInt("coins"), 440);
  for (const auto& s : rich.world().log().sounds) EXPECT_FALSE(fromTheShop(s.clip)) << s.clip;
}

}  // namespace
}  // namespace horde::test
