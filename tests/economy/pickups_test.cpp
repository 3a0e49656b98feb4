// Pickups touched by the player: the events each kind raises, in order and
// with its amounts, its removal and the scene a level reward leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_log.h"
#include "game/combat/player_health.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Nagrada3 leads 14 scenes back, so from index 14 it lands on 0; a lower start would give a
// negative index.
constexpr int kRewardScene = 14;  // the pickup's scene: every reward offset fits

// A player standing on a trigger pickup; the contact begins in the first step.
std::string pickupScene(const std::string& cls, const std::string& name,
                        const std::string& tag = "Player", bool withHealth = true) {
  // The fragment opens with a comma because it is joined on after the BoxCollider; left empty, it
  // still leaves a valid list, with no Health on the player.
  std::string health = withHealth ? R"(, {"class": "Health", "health": 50, "maxHealth": 100})" : "";
  return R"({"objects": [
    {"name": "Player", "tag": ")" +
         tag + R"(", "components": [
      {"class": "Body", "gravityScale": 0}, {"class": "BoxCollider"})" +
         health + R"(]},
    {"name": "Pickup", "components": [
      {"class": "BoxCollider", "isTrigger": true},
      {"class": ")" +
         cls + R"(", "bonusName": ")" + name + R"("}]}]})";
}

// Fills indexes 0 to 13 with empty scenes, so the given scene lands at index 14 and each reward
// has a real scene to lead to.
std::vector<std::string> buildWith(const std::string& scene) {
  std::vector<std::string> scenes(kRewardScene, R"({"objects": []})");
  scenes.push_back(scene);
  return scenes;
}

struct PickupCase {
  const char* cls;
  const char* name;
  Raised raised;
  int scenesBack;  // 0: stays in the scene
};

// The amounts do not follow the names: coinFour gives 6 and coinFive 9. Nagrada3 and Nagrada4
// raise no event and show through the scene change alone, such as 14 - 1 = 13 for Nagrada4.
const std::vector<PickupCase> kPickups = {
    {"Bonus", "coin", {{"coins", 1}, {"stata", 1}}, 0},
    {"Bonus", "coinTwo", {{"coins", 2}, {"stata", 2}}, 0},
    {"Bonus", "coinThree", {{"coins", 3}, {"stata", 3}}, 0},
    {"Bonus", "coinFour", {{"coins", 6}, {"stata", 6}}, 0},
    {"Bonus", "coinFive", {{"coins", 9}, {"stata", 9}}, 0},
    {"Bonus", "Diamond", {{"diamonds", 1}}, 0},
    {"Bonus", "Health", {}, 0},
    {"Bonus", "Nagrada", {{"coins", 50}, {"stata", 50}, {"miss", 1}}, 6},
    {"Bonus", "Nagrada1", {{"coins", 100}, {"stata", 100}, {"miss", 1}}, 9},
    {"Bonus", "Nagrada2", {{"coins", 80}, {"stata", 80}, {"miss", 1}}, 10},
    {"Bonus", "Nagrada3", {}, 14},
    {"Bonus", "Nagrada4", {}, 1},
    {"coin", "coin", {{"coinOwn", 1}}, 0},
    {"coin", "coinTwo", {{"coinOwn", 2}}, 0},
    {"ExBonus", "egg", {{"eggs", 1}}, 0},
};

TEST(Pickups, EveryKindRaisesItsEventsGoesAndLeads) {
  for (const PickupCase& c : kPickups) {
    SCOPED_TRACE(std::string(c.cls) + " \"" + c.name + "\"");
    TestWorld t(buildWith(pickupScene(c.cls, c.name)));
    // Made before the start, since the contact begins in the first step and an event raised before
    // the log subscribes would be missed.
    EventLog log;
    t.start(kRewardScene);
    t.frames(2);
    EXPECT_EQ(log.raised, c.raised);
    EXPECT_EQ(t.world().scenes().activeIndex(), kRewardScene - c.scenesBack);
    // After a level reward the active scene is an empty one without Pickup or Player, so looking
    // for them would say nothing about the removal.
    if (c.scenesBack == 0) {
      EXPECT_EQ(t.find("Pickup"), nullptr);
      EXPECT_NE(t.find("Player"), nullptr);
    }
  }
}

TEST(Pickups, HealthPackAddsCollisionHealPastTheMaximum) {
  TestWorld t({pickupScene("Bonus", "Health")});
  t.start();
  t.frames(2);
  // 50 plus a heal of 100 gives 150, past the maxHealth of 100.
  EXPECT_EQ(t.as<Health>("Player", "Health").health, 150);
  EXPECT_EQ(t.find("Pickup"), nullptr);
}

// The tag matches here, so what keeps the pickup in place is the missing Health component.
TEST(Pickups, HealthPackStaysForAToucherWithoutHealth) {
  TestWorld t({pickupScene("Bonus", "Health", "Player", false)});
  t.start();
  t.frames(3);
  EXPECT_NE(t.find("Pickup"), nullptr);
}

struct IgnoredCase {
  const char* cls;
  const char* name;
  const char* tag;
};

// Names and tags must match exactly, down to the case and the trailing space of "coin ". The name
// coinThree works for Bonus but not for the coin class.
TEST(Pickups, WrongNameCaseOrTagChangesNothing) {
  const IgnoredCase cases[] = {
      {"Bonus", "Coin", "Player"},      {"Bonus", "nagrada", "Player"},
      {"Bonus", "coin ", "Player"},     {"Bonus", "coin", "player"},
      {"Bonus", "Nagrada", "Untagged"}, {"coin", "coinThree", "Player"},
      {"coin", "coin", "player"},       {"ExBonus", "Egg", "Player"},
      {"ExBonus", "egg", "Zombie"},
  };
  for (const IgnoredCase& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " \"" + c.name + "\" touched by \"" + c.tag + "\"");
    TestWorld t(buildWith(pickupScene(c.cls, c.name, c.tag)));
    EventLog log;
    t.start(kRewardScene);
    t.frames(5);
    EXPECT_TRUE(log.raised.empty());
    EXPECT_NE(t.find("Pickup"), nullptr);
    EXPECT_EQ(t.world().scenes().activeIndex(), kRewardScene);
  }
}

// With the displays of the reward scene enabled, the level reward's amounts
// reach the store when the scene is left.
TEST(Pickups, LevelRewardIsStoredByTheDisplaysAsTheSceneIsLeft) {
  const std::string scene = R"({"objects": [
    {"name": "Player", "tag": "Player", "components": [
      {"class": "Body", "gravityScale": 0}, {"class": "BoxCollider"}]},
    {"name": "Pickup", "components": [
      {"class": "BoxCollider", "isTrigger": true},
      {"class": "Bonus", "bonusName": "Nagrada1"}]},
    {"name": "Coins", "components": [{"class": "Label"}, {"class": "CoinDisplay"}]},
    {"name": "Earned", "components": [{"class": "Label"}, {"class": "CoinsStata"}]},
    {"name": "Rewards", "components": [{"class": "Label"}, {"class": "MissCounter"}]}]})";
  TestWorld t(buildWith(scene));
  // The stored 7 plus the reward of 100 makes the 107 below; stata and miss have nothing stored,
  // so they end at the bare 100 and 1.
  t.prefs().writeInt("coins", 7);
  t.start(kRewardScene);
  t.frames(2);
  EXPECT_EQ(t.world().scenes().activeIndex(), kRewardScene - 9);
  EXPECT_EQ(t.prefs().readInt("coins"), 107);
  EXPECT_EQ(t.prefs().readInt("stata"), 100);
  EXPECT_EQ(t.prefs().readInt("miss"), 1);
}

// coinFive raises 9, yet the stored 4 does not become 13: the event itself stores nothing, and
// this scene has no CoinDisplay to do so.
TEST(Pickups, CoinWithoutAnEnabledDisplayIsLost) {
  TestWorld t({pickupScene("Bonus", "coinFive")});
  t.prefs().writeInt("coins", 4);
  t.start();
  t.frames(2);
  // Ends the scene before the check, so that an amount stored as late as the shutdown would show
  // as well.
  t.world().shutdown();
  EXPECT_EQ(t.find("Pickup"), nullptr);
  EXPECT_EQ(t.prefs().readInt("coins"), 4);
}

}  // namespace
}  // namespace horde::test
