// The shops: an unlock bought once for the stored amount of a currency, and
// the case purchase that can be paid again.
#include <gtest/gtest.h>

#include <string>

#include "event_log.h"
#include "game/classes.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// An item with its cover, price label and amount label.
std::string itemScene(const std::string& cls, const std::string& amountField, int price,
                      const std::string& extra = "") {
  // `objectName` "Skin" is what makes the tests read the purchase flag under "SkinAccess". Only a
  // CaseBuy gets `plane`, the panel it opens. `extra` is pasted straight after the last object, so
  // it has to begin with its own comma.
  return R"({"objects": [
    {"name": "Cover"},
    {"name": "Price", "components": [{"class": "Label", "text": ")" +
         std::to_string(price) + R"("}]},
    {"name": "Amount", "components": [{"class": "Label"}]},
    {"name": "Panel", "active": false},
    {"name": "Item", "components": [
      {"class": ")" +
         cls + R"(", "objectName": "Skin", "price": )" + std::to_string(price) +
         R"(, "block": "Cover", "objectPrice": "Price", ")" + amountField + R"(": "Amount")" +
         (cls == "CaseBuy" ? R"(, "plane": "Panel")" : "") + R"(}]})" + extra + "]}";
}

// One row per shop that sells an item once; the tests below run the same steps over each row.
struct UnlockShop {
  const char* cls;
  const char* currency;
  const char* amountField;
  // Whether a purchase also raises the event "buy" with 1.
  bool countsPurchase;
};

const UnlockShop kUnlockShops[] = {
    {"Shop", "coins", "CoinCount", true},
    {"ShopAWP", "AWP", "AWPCount", false},
    {"ShopEggs", "eggs", "CoinCount", false},
    {"ShopKerambit", "ker", "CoinCount", false},
};

// The price equals the balance, so 40 - 40 leaves 0; together with the refusal at 39 below this
// fixes the comparison as "at least the price".
TEST(Shops, EqualAmountBuysHidesCoverAndPriceAndLeavesZero) {
  for (const UnlockShop& s : kUnlockShops) {
    SCOPED_TRACE(s.cls);
    TestWorld t({itemScene(s.cls, s.amountField, 40)});
    t.prefs().writeInt(s.currency, 40);
    t.start();
    EXPECT_EQ(t.label("Amount"), "40");
    EventLog log;
    t.callNow("Item", std::string(s.cls) + ".OnButtonDown");
    EXPECT_EQ(t.prefs().readInt(s.currency), 0);
    EXPECT_EQ(t.prefs().readInt("SkinAccess"), 1);
    EXPECT_EQ(t.label("Amount"), "0");
    EXPECT_EQ(t.find("Cover"), nullptr);
    EXPECT_EQ(t.find("Price"), nullptr);
    EXPECT_EQ(log.raised, s.countsPurchase ? (Raised{{"buy", 1}}) : Raised());
  }
}

// Buying needs an access of exactly 0, while the cover and price are hidden at start only for
// exactly 1. A stored 2 or -1 therefore leaves the item looking unsold and still refuses the
// press, even with 500 in hand.
TEST(Shops, TooLittleBoughtOrOtherAccessRefuses) {
  struct Refusal {
    const char* what;
    int amount;
    int access;
    bool coverStays;
  };
  const Refusal cases[] = {
      {"one short", 39, 0, true},
      {"already bought", 500, 1, false},
      {"second tier of a shared name", 500, 2, true},
      {"negative access", 500, -1, true},
  };
  for (const UnlockShop& s : kUnlockShops) {
    for (const Refusal& r : cases) {
      SCOPED_TRACE(std::string(s.cls) + ": " + r.what);
      TestWorld t({itemScene(s.cls, s.amountField, 40)});
      t.prefs().writeInt(s.currency, r.amount);
      // An access of 0 is left unwritten, so the first case runs with the key absent, as on a
      // fresh store.
      if (r.access != 0) t.prefs().writeInt("SkinAccess", r.access);
      t.start();
      EventLog log;
      t.callNow("Item", std::string(s.cls) + ".OnButtonDown");
      EXPECT_EQ(t.prefs().readInt(s.currency), r.amount);
      EXPECT_EQ(t.prefs().readInt("SkinAccess"), r.access);
      EXPECT_EQ(t.find("Cover") != nullptr, r.coverStays);
      EXPECT_EQ(t.find("Price") != nullptr, r.coverStays);
      EXPECT_TRUE(log.raised.empty());
    }
  }
}

TEST(Shops, SecondPressOnABoughtItemDoesNothing) {
  TestWorld t({itemScene("Shop", "CoinCount", 10)});
  t.prefs().writeInt("coins", 10);
  t.start();
  t.callNow("Item", "Shop.OnButtonDown");
  // The first press spent all 10, so the balance is refilled: the second refusal then comes from
  // the access and not from a lack of coins, which would have left 90.
  t.prefs().writeInt("coins", 100);
  t.callNow("Item", "Shop.OnButtonDown");
  EXPECT_EQ(t.prefs().readInt("coins"), 100);
}

// Starting at 25 with a price of 10, two presses pay (15, then 5) and the third is refused.
TEST(Shops, CaseBuyPaysEveryTimeAndOpensThePanel) {
  TestWorld t({itemScene("CaseBuy", "CoinCount", 10)});
  t.prefs().writeInt("diamonds", 25);
  t.start();
  // `find` passes over inactive objects, so null here means closed, not absent.
  EXPECT_EQ(t.find("Panel"), nullptr);
  t.callNow("Item", "CaseBuy.OnButtonDown");
  EXPECT_EQ(t.prefs().readInt("diamonds"), 15);
  EXPECT_NE(t.find("Panel"), nullptr);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_EQ(t.find("Price"), nullptr);
  // Closed by hand, so that the second purchase has to open it again.
  t.object("Panel").setActive(false);
  t.callNow("Item", "CaseBuy.OnButtonDown");
  EXPECT_EQ(t.prefs().readInt("diamonds"), 5);
  EXPECT_EQ(t.label("Amount"), "5");
  EXPECT_NE(t.find("Panel"), nullptr);
  // No access is recorded, so nothing bars the next purchase.
  EXPECT_EQ(t.prefs().readInt("SkinAccess"), 0);
  t.callNow("Item", "CaseBuy.OnButtonDown");  // 5 is not enough
  EXPECT_EQ(t.prefs().readInt("diamonds"), 5);
}

// The shop writes the balance directly; an enabled display of the same
// currency keeps its own total and writes it back when the scene ends.
TEST(Shops, EnabledDisplayOfTheCurrencyOverwritesThePurchaseAtSceneEnd) {
  const std::string display =
      R"(, {"name": "Wallet", "components": [{"class": "Label"}, {"class": "CoinDisplay"}]})";
  // The empty second scene is there only to be switched to, which ends the first one.
  TestWorld t({itemScene("Shop", "CoinCount", 30, display), R"({"objects": []})"});
  t.prefs().writeInt("coins", 50);
  t.start();
  t.callNow("Item", "Shop.OnButtonDown");
  EXPECT_EQ(t.prefs().readInt("coins"), 20);
  // The display still holds the 50 it started with, although the store already says 20.
  EXPECT_EQ(t.label("Wallet"), "50");
  t.world().scenes().loadIndex(1);
  // A requested load takes effect at the end of a frame, so one has to run before the store is
  // checked.
  t.frame();
  // The 50 replaces the 20 while the access stays: the item is kept and the price comes back.
  EXPECT_EQ(t.prefs().readInt("coins"), 50);
  EXPECT_EQ(t.prefs().readInt("SkinAccess"), 1);
}

// The counterpart of the test above: without a Wallet nothing writes an older total back, and 50 -
// 30 = 20 survives the scene change.
TEST(Shops, PurchaseWithoutADisplayStands) {
  TestWorld t({itemScene("Shop", "CoinCount", 30), R"({"objects": []})"});
  t.prefs().writeInt("coins", 50);
  t.start();
  t.callNow("Item", "Shop.OnButtonDown");
  t.world().scenes().loadIndex(1);
  t.frame();
  EXPECT_EQ(t.prefs().readInt("coins"), 20);
}

// The reset clears the store only: labels and the in-memory access stay
// until the scene is loaded again, after which the item can be bought anew.
TEST(Shops, DeletedProgressClearsTheStoreOnly) {
  for (const char* cls : {"Shop", "ShopAWP", "ShopKerambit"}) {
    SCOPED_TRACE(cls);
    const bool awp = std::string(cls) == "ShopAWP";
    const std::string currency = awp ? "AWP" : std::string(cls) == "Shop" ? "coins" : "ker";
    TestWorld t({itemScene(cls, awp ? "AWPCount" : "CoinCount", 10)});
    t.prefs().writeInt(currency, 30);
    t.prefs().writeInt("SkinAccess", 1);
    // A key unrelated to the item or its currency, to show that the reset empties the whole store.
    t.prefs().writeInt("whyLog", 1);
    t.start();
    t.callNow("Item", std::string(cls) + ".DeletedProgress");
    EXPECT_TRUE(t.prefs().entries().empty());
    EXPECT_EQ(t.label("Amount"), "30");
    // The reset took the currency too; without this refill the press would be refused for lack of
    // money and prove nothing about the held access.
    t.prefs().writeInt(currency, 30);
    t.callNow("Item", std::string(cls) + ".OnButtonDown");
    EXPECT_EQ(t.prefs().readInt(currency), 30);  // still held as bought
    // Loading the same scene again makes the shop read its access afresh, now 0, so the cover
    // returns and the press pays 30 - 10 = 20.
    t.world().scenes().loadIndex(0);
    t.frame();
    EXPECT_NE(t.find("Cover"), nullptr);
    t.callNow("Item", std::string(cls) + ".OnButtonDown");
    EXPECT_EQ(t.prefs().readInt(currency), 20);
  }
}

// ShopEggs lacks the reset although it sells unlocks like the other three.
TEST(Shops, OnlyThreeShopsOfferTheReset) {
  const ClassRegistry& r = gameClasses();
  for (const char* cls : {"Shop", "ShopAWP", "ShopKerambit"})
    EXPECT_NE(r.find(cls)->operation("DeletedProgress"), nullptr) << cls;
  for (const char* cls : {"ShopEggs", "CaseBuy"})
    EXPECT_EQ(r.find(cls)->operation("DeletedProgress"), nullptr) << cls;
}

}  // namespace
}  // namespace horde::test
