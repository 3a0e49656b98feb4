// Counter events and the currency displays, through real scene switches:
// totals read on enable, counted while enabled, written on disable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_state.h"
#include "game/classes.h"
#include "game/progress/counter_event.h"
#include "game/progress/counter_events.h"
#include "game/progress/progress_keys.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// A label carrying a display of class `cls`.
std::string display(const std::string& name, const std::string& cls, bool active = true) {
  // The active state is written as a JSON literal. The parentheses are needed because + binds
  // tighter than the conditional operator.
  return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") +
         R"(,"components":[{"class":"Label"},{"class":")" + cls + R"("}]})";
}
std::string scene(const std::string& name, const std::vector<std::string>& objects) {
  return sceneJson({.name = name, .objects = objects});
}

// loadIndex only requests the switch and the following frame carries it out. Leaving the old scene
// disables its displays, which is when they write their totals, so tests read the store after this
// call. A failed assert returns from this helper only; the calling test goes on.
void switchTo(TestWorld& t, int index) {
  t.world().scenes().loadIndex(index);
  t.frame();
  ASSERT_EQ(t.world().scenes().activeIndex(), index);
}

// Searches inactive objects too, since an object that is switched off could not be found and
// switched on otherwise.
void activate(TestWorld& t, const std::string& name, bool on) {
  SceneObject* o = t.world().findByPath(name, false);
  ASSERT_NE(o, nullptr) << name;
  o->setActive(on);
}

TEST(CounterEvent, CallsTheHandlersSubscribedWhenTheRaiseBegan) {
  CounterEvent e;
  std::vector<std::string> calls;
  // Only the addresses matter: they identify the subscribers for unsubscribe, and the values are
  // never read.
  int a = 0, b = 0, c = 0;
  e.raise(5);  // no handler: nothing happens
  e.subscribe(&a, [&](int32_t v) { calls.push_back("a" + std::to_string(v)); });
  e.subscribe(&b, [&](int32_t v) {
    calls.push_back("b" + std::to_string(v));
    // Changes made during a raise count from the next raise on.
    e.unsubscribe(&a);
    e.subscribe(&c, [&](int32_t w) { calls.push_back("c" + std::to_string(w)); });
  });
  // Handler b removes a and adds c while this raise is running. a has already been called and c
  // came too late, which leaves a1 and b1.
  e.raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  calls.clear();
  e.unsubscribe(&calls);  // never subscribed: the list stays as it is
  // b has to go before the next raise, or it would run again and subscribe c a second time. a was
  // removed by b, so c alone is left to receive -2.
  e.unsubscribe(&b);
  e.raise(-2);
  EXPECT_EQ(calls, (std::vector<std::string>{"c-2"}));
}

// Every currency display, wired to its own event and key; the amounts may
// be negative and the label shows the minus sign.
struct DisplayRow {
  const char* cls;
  // Points at the process-wide event itself, so a raise through the row reaches the handler of the
  // display under test.
  CounterEvent* event;
  const char* key;
};

class CurrencyDisplays : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(CurrencyDisplays, ReadOnEnableCountWhileEnabledWriteOnDisable) {
  const DisplayRow& row = GetParam();
  TestWorld t({scene("Level", {display("Counter", row.cls)}), scene("Next", {})});
  t.prefs().writeInt(row.key, 40);
  t.start();
  EXPECT_EQ(t.label("Counter"), "40");
  // Takes 40 down to -10, which shows that neither the label nor the stored total is clamped at
  // zero.
  row.event->raise(-50);
  EXPECT_EQ(t.label("Counter"), "-10");
  EXPECT_EQ(t.prefs().readInt(row.key), 40) << "written only when disabled";
  switchTo(t, 1);
  EXPECT_EQ(t.prefs().readInt(row.key), -10);
}

// The class name becomes the test name, so a class can stand in only one row.
INSTANTIATE_TEST_SUITE_P(
    Rows, CurrencyDisplays,
    ::testing::Values(DisplayRow{"CoinDisplay", &BonusEvents::updateCoinCounter, "coins"},
                      DisplayRow{"DiamondDisplay", &BonusEvents::updateDiamondCounter, "diamonds"},
                      DisplayRow{"EggDisplay", &ExBonusEvents::updateEggCounter, "eggs"},
                      DisplayRow{"AWPDisplay", &BonusEvents::updateAWPCounter, "AWP"},
                      DisplayRow{"KerambitDisplay", &BonusEvents::updateKerCounter, "ker"},
                      DisplayRow{"ArmorCounterDisplay", &ArrowHealthEvents::updateArmorCounter,
                                 "Armorr"},
                      DisplayRow{"DisplayBue", &ShopEvents::updateBuyCounter, "buy"}),
    [](const auto& info) { return std::string(info.param.cls); });

TEST(CounterDisplays, CoinTotalsArePerDisplayDiamondTotalsSharedByTheClass) {
  TestWorld t(
      {scene("Level",
             {display("CoinA", "CoinDisplay"), display("CoinB", "CoinDisplay", false),
              display("DiamondA", "DiamondDisplay"), display("DiamondB", "DiamondDisplay", false)}),
       scene("Next", {})});
  t.prefs().writeInt("coins", 5);
  t.prefs().writeInt("diamonds", 5);
  t.start();
  t.frame();
  BonusEvents::updateCoinCounter.raise(1);
  BonusEvents::updateDiamondCounter.raise(1);
  EXPECT_EQ(t.label("CoinA"), "6");
  EXPECT_EQ(t.label("DiamondA"), "6");

  // The second diamond display reads the stored 5 into the shared total:
  // what the first counted since its enable is gone.
  activate(t, "CoinB", true);
  // Enabling takes effect within the call: the display reads the store and sets its label at once,
  // so no frame is needed before the checks.
  activate(t, "DiamondB", true);
  EXPECT_EQ(t.label("CoinB"), "5");
  EXPECT_EQ(t.label("DiamondB"), "5");

  // Handlers run in the order of subscription, A before B. The coin displays add to their own
  // totals, 6 + 2 = 8 and 5 + 2 = 7. The diamond displays add to one total, 5 + 2 = 7 by A and 7 +
  // 2 = 9 by B, so A's label is left behind at 7.
  BonusEvents::updateCoinCounter.raise(2);
  BonusEvents::updateDiamondCounter.raise(2);
  EXPECT_EQ(t.label("CoinA"), "8");
  EXPECT_EQ(t.label("CoinB"), "7");
  // Added once per enabled display, to the one shared total; each label
  // shows the total as its own handler left it.
  EXPECT_EQ(t.label("DiamondA"), "7");
  EXPECT_EQ(t.label("DiamondB"), "9");

  switchTo(t, 1);
  // Both coin displays write the same key on the switch: 8 from A, then 7 from B over it. The
  // diamond displays both write the shared 9, so their order does not matter.
  EXPECT_EQ(t.prefs().readInt("coins"), 7) << "the coin display disabled last decides";
  EXPECT_EQ(t.prefs().readInt("diamonds"), 9);
}

TEST(CounterDisplays, DisablingWritesAndEnablingAgainReadsBackWithoutLossOrDoubleCount) {
  TestWorld t({scene("Level", {display("Eggs", "EggDisplay"), display("Coins", "CoinDisplay")})});
  t.start();
  ExBonusEvents::updateEggCounter.raise(3);
  activate(t, "Eggs", false);
  EXPECT_EQ(t.prefs().readInt("eggs"), 3);
  ExBonusEvents::updateEggCounter.raise(100);  // nobody listens: lost
  // Enabling replaces the total with the stored 3 instead of adding to what was counted before,
  // which would give 6.
  activate(t, "Eggs", true);
  EXPECT_EQ(t.label("Eggs"), "3");
  ExBonusEvents::updateEggCounter.raise(1);
  EXPECT_EQ(t.label("Eggs"), "4");
  // A normal shutdown disables every display, so the totals get stored.
  BonusEvents::updateCoinCounter.raise(2);
  t.world().shutdown();
  EXPECT_EQ(t.prefs().readInt("eggs"), 4);
  EXPECT_EQ(t.prefs().readInt("coins"), 2);
}

TEST(CounterDisplays, AnAmountRaisedWithNoDisplayEnabledIsLost) {
  TestWorld t({scene("Bare", {display("Off", "CoinDisplay", false)}),
               scene("Level", {display("Coins", "CoinDisplay")})});
  t.prefs().writeInt("coins", 2);
  t.start();
  // The scene does contain a display, but it is inactive and so not subscribed; the 4 reaches no
  // total and the stored 2 stays.
  BonusEvents::updateCoinCounter.raise(4);
  switchTo(t, 1);
  EXPECT_EQ(t.label("Coins"), "2");
  // The coin pickup's own event has no display: it changes no total.
  CoinEvents::updateCoinCounter.raise(9);
  EXPECT_EQ(t.label("Coins"), "2");
  // Leaving the level makes the display write its total. The 2 read back below shows that the 9
  // was not counted silently, behind an unchanged label.
  switchTo(t, 0);
  EXPECT_EQ(t.prefs().readInt("coins"), 2);
}

TEST(CounterDisplays, ADirectWriteIsReplacedByAnEnabledDisplayAndStandsWithoutOne) {
  TestWorld t({scene("Shop", {display("Coins", "CoinDisplay")}), scene("Menu", {})});
  t.prefs().writeInt("coins", 10);
  t.start();
  t.prefs().writeInt("coins", 3);  // a purchase while the display listens
  // The display adds to the 10 it read on enable, not to the 3 now in the store, so the switch
  // writes 11 over the purchase.
  BonusEvents::updateCoinCounter.raise(1);
  switchTo(t, 1);
  EXPECT_EQ(t.prefs().readInt("coins"), 11);

  // The menu scene has no display that could write over this value, so it survives until the shop
  // loads again and reads it.
  t.prefs().writeInt("coins", 4);  // a purchase with no display enabled
  t.frame();
  EXPECT_EQ(t.prefs().readInt("coins"), 4);
  switchTo(t, 0);
  EXPECT_EQ(t.label("Coins"), "4");
}

TEST(CounterDisplays, ClearAllDoesNotReachTheTotalOfAnEnabledDisplay) {
  TestWorld t({scene("Shop", {display("Coins", "CoinDisplay")}), scene("Menu", {})});
  t.prefs().writeInt("coins", 10);
  t.prefs().writeInt("whyLog", 1);
  t.start();
  BonusEvents::updateCoinCounter.raise(5);
  // Empties the store but not the total of 15 held by the display, which the next switch writes
  // back. whyLog has no display behind it and stays cleared.
  clearProgress(t.prefs());
  EXPECT_EQ(t.prefs().readInt("whyLog"), 0);
  EXPECT_EQ(t.prefs().readInt("coins"), 0);
  EXPECT_EQ(t.label("Coins"), "15") << "no label is refreshed by a reset";
  switchTo(t, 1);
  EXPECT_EQ(t.prefs().readInt("coins"), 15);
  EXPECT_EQ(t.prefs().readInt("whyLog"), 0);
}

TEST(CounterDisplays, ADisplayWithoutALabelStillCounts) {
  TestWorld t({R"({"objects":[{"name":"Bare","components":[{"class":"DisplayBue"}]}]})",
               scene("Next", {})});
  t.start();
  // With no label on the object there is nothing to show, so the count can be confirmed only from
  // the store after the switch.
  ShopEvents::updateBuyCounter.raise(2);
  switchTo(t, 1);
  EXPECT_EQ(t.prefs().readInt("buy"), 2);
}

TEST(CounterDisplays, AWorldTornDownWithoutShutdownStoresNothingAndLeavesNoHandler) {
  resetProcessState();
  // The store, the scene source and the world are built by hand so that the world can be destroyed
  // without shutdown() being called. The store and the source are declared outside the inner block
  // because the world refers to them and they must outlive it.
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  InlineScenes scenes;
  scenes.add(scene("Level", {display("Coins", "CoinDisplay")}));
  {
    World w(*prefs, gameClasses());
    w.scenes().setSource(&scenes);
    w.start(0);
    BonusEvents::updateCoinCounter.raise(3);
    // Confirms that the display did subscribe, without which a count of 0 after the block would
    // prove nothing.
    EXPECT_EQ(BonusEvents::updateCoinCounter.handlerCount(), 1u);
  }
  // Destruction has to remove the handler without taking the write path. The event outlives the
  // world, so a handler left behind would refer to a destroyed display on the next raise.
  EXPECT_EQ(BonusEvents::updateCoinCounter.handlerCount(), 0u);
  BonusEvents::updateCoinCounter.raise(1);  // reaches no freed display
  EXPECT_EQ(prefs->readInt("coins"), 0) << "as when the process is killed";
}

TEST(ProgressKeys, FreshStoreReadsDefaultsAndAccessKeysFollowTheName) {
  TestWorld t;
  for (const char* key :
       {keys::kCoins,      keys::kDiamonds,   keys::kEggs,       keys::kAWP,
        keys::kKer,        keys::kArmorr,     keys::kBuy,        keys::kDie,
        keys::kMiss,       keys::kStata,      keys::kZomb,       keys::kCharacter,
        keys::kArmor,      keys::kFirstPlay,  keys::kPromo1Used, keys::kPromo2Used,
        keys::kPromo3Used, keys::kPromo4Used, keys::kPromo5Used, keys::kEggPromoUsed})
    EXPECT_EQ(t.prefs().readInt(key), 0) << key;
  // A default of 2 coming back shows that the key is absent; a stored 0 would be returned as 0.
  EXPECT_EQ(t.prefs().readInt(keys::kLanguage, 2), 2);
  EXPECT_EQ(t.prefs().readFloat(keys::kMusicPref), 0.0f);
  EXPECT_EQ(t.prefs().readFloat(keys::kSoundEffectsPref), 0.0f);

  EXPECT_EQ(accessKey("Sniper"), "SniperAccess");
  // The suffix is added without a check for an empty name, so items without a name would all share
  // the key "Access".
  EXPECT_EQ(accessKey(""), "Access");
  writeAccess(t.prefs(), "Sniper", 2);
  EXPECT_EQ(readAccess(t.prefs(), "Sniper"), 2);  // shared by every "Sniper"
  EXPECT_EQ(t.prefs().readInt("SniperAccess"), 2);
  // The write for "Sniper" went to its own key, so the one for the empty name still reads 0.
  EXPECT_EQ(readAccess(t.prefs(), ""), 0);
}

}  // namespace
}  // namespace horde::test
