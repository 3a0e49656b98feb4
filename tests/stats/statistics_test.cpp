// The four lifetime statistics: totals as counter displays, and the
// achievements they write and uncover at their thresholds.
#include <gtest/gtest.h>

#include <string>

#include "game/progress/counter_events.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// One statistic display with its cover(s), in a scene of its own.
std::string statScene(const std::string& cls, const std::string& second = "") {
  // `second` is the name of the field that links the second cover, such as "blockMil". Cover2 is
  // in the scene either way, so without a link a test can check that it is left alone.
  std::string secondField = second.empty() ? "" : R"(, ")" + second + R"(": "Cover2")";
  return R"({"objects": [
    {"name": "Cover"}, {"name": "Cover2"},
    {"name": "Stat", "components": [{"class": "Label"},
      {"class": ")" +
         cls + R"(", "objectName": "Ach", "block": "Cover")" + secondField + "}]}]}";
}

// `key` is where the running total is stored and `event` is what adds to it; `threshold` is the
// total that earns the achievement.
struct Statistic1 {
  const char* cls;
  const char* key;
  CounterEvent* event;
  int threshold;
};

const Statistic1 kOneTier[] = {
    {"DieCounter", "Die", &HealthEvents::updateDieCounter, 400},
    {"MissCounter", "miss", &BonusEvents::updateMissCounter, 100},
};

// Starting two short gives one raise that must do nothing and one that must unlock: for DieCounter
// 398, 399, 400. No frame runs in between, so label, stored achievement and cover all have to
// change inside the raise itself.
TEST(Statistics, OneTierUnlocksInTheRaiseThatReachesTheThreshold) {
  for (const Statistic1& s : kOneTier) {
    SCOPED_TRACE(s.cls);
    TestWorld t({statScene(s.cls)});
    t.prefs().writeInt(s.key, s.threshold - 2);
    t.start();
    EXPECT_EQ(t.label("Stat"), std::to_string(s.threshold - 2));
    s.event->raise(1);
    EXPECT_EQ(t.prefs().readInt("AchAccess"), 0);
    EXPECT_NE(t.find("Cover"), nullptr);
    s.event->raise(1);
    EXPECT_EQ(t.label("Stat"), std::to_string(s.threshold));
    EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);
    EXPECT_EQ(t.find("Cover"), nullptr);
    EXPECT_EQ(t.prefs().readInt(s.key), s.threshold - 2);  // total stored on disable only
    // Shutting the world down disables the display, which is when the total is written.
    t.world().shutdown();
    EXPECT_EQ(t.prefs().readInt(s.key), s.threshold);
  }
}

// The 400th death comes from the player's health, inside the hit itself.
TEST(Statistics, FourHundredthDeathUnlocksInsideTheFatalHit) {
  std::string scene = statScene("DieCounter");
  // The last "]}" in the text closes the objects array, so inserting before it adds the player as
  // one more object of the scene.
  scene.insert(scene.rfind("]}"), R"(, {"name": "Player", "components": [
      {"class": "Health", "health": 5, "maxHealth": 5}]})");
  // Two empty scenes follow because the death leads to index 2, which has to exist.
  TestWorld t({scene, R"({"objects": []})", R"({"objects": []})"});
  t.prefs().writeInt("Die", 399);
  t.start();
  // A hit of 5 takes all 5 health. No frame runs before the checks, so the count must travel from
  // Health through the event to the display within this call.
  t.callNow("Player", "Health.TakeHit", 5);
  EXPECT_EQ(t.label("Stat"), "400");
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);
  EXPECT_EQ(t.find("Cover"), nullptr);
  t.frame();  // the defeat scene: the display stores its total on the way out
  EXPECT_EQ(t.world().scenes().activeIndex(), 2);
  EXPECT_EQ(t.prefs().readInt("Die"), 400);
}

// The totals go 9998, 9999, 10000. Only the last one stores tier 1 and removes the first cover;
// the second cover belongs to a higher tier and stays.
TEST(Statistics, EarnedCoinsFirstTierAtTenThousand) {
  TestWorld t({statScene("CoinsStata", "blockMil")});
  t.prefs().writeInt("stata", 9998);
  t.start();
  BonusEvents::updateStataCounter.raise(1);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 0);
  EXPECT_NE(t.find("Cover"), nullptr);
  BonusEvents::updateStataCounter.raise(1);
  EXPECT_EQ(t.label("Stat"), "10000");
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_NE(t.find("Cover2"), nullptr);
}

// The second tier is stored at once, but its cover waits for the next load.
TEST(Statistics, EarnedCoinsSecondTierUncoversOnlyAfterAReload) {
  TestWorld t({statScene("CoinsStata", "blockMil")});
  t.prefs().writeInt("stata", 49990);
  t.start();
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);  // past the first tier on enable
  // Takes the total from 49990 to exactly 50000, which is enough for the second tier.
  BonusEvents::updateStataCounter.raise(10);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 2);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_NE(t.find("Cover2"), nullptr);
  // Reloading the scene makes the old display store its 50000 and creates a new one, which finds
  // access 2 already stored and removes both covers.
  t.world().scenes().loadIndex(0);
  t.frame();
  EXPECT_EQ(t.prefs().readInt("stata"), 50000);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_EQ(t.find("Cover2"), nullptr);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 2);
}

TEST(Statistics, KillsCrossingAThousandUncoverBothAtOnce) {
  TestWorld t({statScene("Statistic", "blocktwo")});
  t.prefs().writeInt("zomb", 98);
  t.start();
  ZombieHealthEvents::updateZombCounter.raise(1);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 0);
  ZombieHealthEvents::updateZombCounter.raise(1);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_NE(t.find("Cover2"), nullptr);
  // 100 + 899 is 999, one short of the second tier, so the access must still be 1. The next raise
  // reaches 1000 and, unlike with CoinsStata, removes the second cover at once.
  ZombieHealthEvents::updateZombCounter.raise(899);
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 1);
  ZombieHealthEvents::updateZombCounter.raise(1);
  EXPECT_EQ(t.label("Stat"), "1000");
  EXPECT_EQ(t.prefs().readInt("AchAccess"), 2);
  EXPECT_EQ(t.find("Cover2"), nullptr);
}

// A total already past a threshold unlocks as the scene loads, with no raise.
TEST(Statistics, PastThresholdsUnlockOnEnable) {
  struct Case {
    const char* cls;
    const char* second;
    const char* key;
    int stored;
    int access;
    bool secondHidden;
  };
  // MissCounter at 150 shows that a total beyond its threshold of 100 counts, not just an exact
  // hit. CoinsStata and Statistic both store access 2 here, but only Statistic removes its second
  // cover during the same load.
  const Case cases[] = {
      {"DieCounter", "", "Die", 400, 1, false},
      {"MissCounter", "", "miss", 150, 1, false},
      {"CoinsStata", "blockMil", "stata", 60000, 2, false},
      {"Statistic", "blocktwo", "zomb", 1000, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    TestWorld t({statScene(c.cls, c.second)});
    t.prefs().writeInt(c.key, c.stored);
    t.start();
    EXPECT_EQ(t.label("Stat"), std::to_string(c.stored));
    EXPECT_EQ(t.prefs().readInt("AchAccess"), c.access);
    EXPECT_EQ(t.find("Cover"), nullptr);
    EXPECT_EQ(t.find("Cover2") == nullptr, c.secondHidden);
  }
}

// DieCounter and MissCounter uncover on 1 alone; the two-tier ones on 2 too.
TEST(Statistics, CreationReadOfAStoredSecondTier) {
  const std::pair<const char*, bool> cases[] = {
      {"DieCounter", false}, {"MissCounter", false}, {"CoinsStata", true}, {"Statistic", true}};
  for (auto [cls, hides] : cases) {
    SCOPED_TRACE(cls);
    const std::string second = std::string(cls) == "CoinsStata"  ? "blockMil"
                               : std::string(cls) == "Statistic" ? "blocktwo"
                                                                 : "";
    TestWorld t({statScene(cls, second)});
    // No total is stored, so no threshold is reached and a missing cover can only be due to the
    // access value read at creation.
    t.prefs().writeInt("AchAccess", 2);
    t.start();
    EXPECT_EQ(t.find("Cover") == nullptr, hides);
    EXPECT_EQ(t.find("Cover2") == nullptr, hides && !second.empty());
  }
}

// One raise reaches both displays of a kind. Each kill display adds it to its own 10 and shows 11;
// the stored 10 also replaces the 5 that the scene gives KillsB. The death displays add to one
// shared total, so it goes from 3 to 4 in the first and to 5 in the second, and the first keeps
// showing 4.
TEST(Statistics, TwoKillDisplaysKeepTheirOwnTotalsTwoDeathDisplaysShareOne) {
  TestWorld t({R"({"objects": [
    {"name": "KillsA", "components": [{"class": "Label"}, {"class": "Statistic"}]},
    {"name": "KillsB", "components": [{"class": "Label"}, {"class": "Statistic", "zombAmount": 5}]},
    {"name": "DeathsA", "components": [{"class": "Label"}, {"class": "DieCounter"}]},
    {"name": "DeathsB", "components": [{"class": "Label"}, {"class": "DieCounter"}]}]})"});
  t.prefs().writeInt("zomb", 10);
  t.prefs().writeInt("Die", 3);
  t.start();
  ZombieHealthEvents::updateZombCounter.raise(1);
  HealthEvents::updateDieCounter.raise(1);
  EXPECT_EQ(t.label("KillsA"), "11");
  EXPECT_EQ(t.label("KillsB"), "11");
  EXPECT_EQ(t.label("DeathsA"), "4");
  EXPECT_EQ(t.label("DeathsB"), "5");
  t.world().shutdown();
  EXPECT_EQ(t.prefs().readInt("Die"), 5);
}

}  // namespace
}  // namespace horde::test
