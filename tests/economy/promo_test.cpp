// The promo panel: five codes on Bonus checked in order, the egg code on
// ExBonus, one redemption per code per stored progress.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "event_log.h"
#include "game/economy/bonus.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Codes as a level designer sets them; `promo4` defaults to a code of its own.
std::string panelScene(const std::string& promo4 = "THIRTY") {
  return R"({"objects": [
    {"name": "Field", "components": [{"class": "TextField"}]},
    {"name": "Cover"},
    {"name": "Panel", "components": [
      {"class": "Bonus", "_inputField": "Field", "_promo": "SNIPER", "_promo2": "GEMS",
       "_promo3": "FIFTY", "_promo4": ")" +
         promo4 + R"(", "_promo5": "SECRET",
       "objectName": "Secret", "blocked": "Cover"},
      {"class": "ExBonus", "_inputField": "Field", "_promo2": "EGGS"},
      {"class": "Shop", "objectName": "Reset"}]}]})";
}

class PromoPanel : public ::testing::Test {
 protected:
  PromoPanel() : t({panelScene()}) {}
  void SetUp() override { t.start(); }

  // Types `code` and confirms it with the given button operation.
  std::string enter(const std::string& code, const std::string& button = "Bonus.Ok") {
    field().setText(code);
    t.callNow("Panel", button);
    return field().text;
  }
  TextField& field() { return t.get<TextField>("Field"); }

  TestWorld t;
};

struct CodeCase {
  const char* code;
  const char* button;
  const char* flag;
  Raised raised;
  const char* message;
};

TEST_F(PromoPanel, EachCodeGrantsItsRewardSetsItsFlagAndAnswers) {
  const CodeCase cases[] = {
      {"SNIPER", "Bonus.Ok", "whyLog", {{"AWP", 1}}, "АВП можно разблокировать!"},
      {"GEMS", "Bonus.Ok", "whyLog30", {{"diamonds", 150}, {"stata", 150}}, "+150 алмазов!"},
      {"FIFTY", "Bonus.Ok", "whyLog31", {{"coins", 50}, {"stata", 50}}, "+50 монет!"},
      {"THIRTY", "Bonus.Ok", "whyLog32", {{"coins", 30}, {"stata", 30}}, "+30 монет!"},
      {"SECRET", "Bonus.Ok", "whyLog16", {}, "Секретное достижение!"},
      {"EGGS", "ExBonus.Ok2", "whyLog2", {{"eggs", 200}}, "+200 монет!"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.code);
    EventLog log;
    EXPECT_EQ(t.prefs().readInt(c.flag), 0);
    EXPECT_EQ(enter(c.code, c.button), c.message);
    EXPECT_EQ(log.raised, c.raised);
    EXPECT_EQ(t.prefs().readInt(c.flag), 1);
  }
  EXPECT_EQ(t.prefs().readInt("SecretAccess"), 1);
}

TEST_F(PromoPanel, OnlyAnExactMatchCounts) {
  EventLog log;
  for (const char* typed : {"SNIPER ", "sniper", " GEMS", "", "Fifty"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(enter(typed), "Неверный код!");
  }
  EXPECT_EQ(enter("eggs", "ExBonus.Ok2"), "Неверный код!");
  EXPECT_TRUE(log.raised.empty());
  for (const char* flag : {"whyLog", "whyLog30", "whyLog31", "whyLog32", "whyLog16", "whyLog2"})
    EXPECT_EQ(t.prefs().readInt(flag), 0) << flag;
}

TEST_F(PromoPanel, RedeemedCodeIsSilentAndKeepsTheTypedText) {
  enter("FIFTY");
  EventLog log;
  EXPECT_EQ(enter("FIFTY"), "FIFTY");
  EXPECT_EQ(enter("EGGS", "ExBonus.Ok2"), "+200 монет!");
  EXPECT_EQ(log.raised, (Raised{{"eggs", 200}}));
  EXPECT_EQ(enter("EGGS", "ExBonus.Ok2"), "EGGS");
}

// Once the egg code is used, its button no longer even looks at the text.
TEST_F(PromoPanel, UsedEggCodeAnswersNothingToAWrongCode) {
  t.prefs().writeInt("whyLog2", 1);
  EXPECT_EQ(enter("nonsense", "ExBonus.Ok2"), "nonsense");
}

TEST_F(PromoPanel, ProgressResetMakesEveryCodeUsableAgain) {
  for (const char* code : {"SNIPER", "GEMS", "FIFTY", "THIRTY", "SECRET"}) enter(code);
  enter("EGGS", "ExBonus.Ok2");
  t.callNow("Panel", "Shop.DeletedProgress");
  EventLog log;
  for (const char* code : {"SNIPER", "GEMS", "FIFTY", "THIRTY", "SECRET"})
    EXPECT_NE(enter(code), code) << code;
  EXPECT_EQ(enter("EGGS", "ExBonus.Ok2"), "+200 монет!");
  EXPECT_EQ(log.raised.size(), 8u);
}

TEST(Promo, OfTwoEqualCodesOnlyTheFirstIsEverRedeemed) {
  TestWorld t({panelScene("FIFTY")});
  t.start();
  EventLog log;
  for (int i = 0; i < 2; ++i) {
    t.get<TextField>("Field").setText("FIFTY");
    t.callNow("Panel", "Bonus.Ok");
  }
  EXPECT_EQ(log.raised, (Raised{{"coins", 50}, {"stata", 50}}));
  EXPECT_EQ(t.prefs().readInt("whyLog31"), 1);
  EXPECT_EQ(t.prefs().readInt("whyLog32"), 0);
  EXPECT_EQ(t.get<TextField>("Field").text, "FIFTY");
}

// The secret code unlocks the panel's own access key; its cover goes the
// next time a Bonus with that objectName is created.
TEST(Promo, SecretCodeUncoversOnTheNextLoad) {
  TestWorld t({panelScene()});
  t.start();
  t.get<TextField>("Field").setText("SECRET");
  t.callNow("Panel", "Bonus.Ok");
  EXPECT_NE(t.find("Cover"), nullptr);
  t.callNow("Panel", "Bonus.Restart");
  t.frame();
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_EQ(t.as<Bonus>("Panel", "Bonus").access, 1);
}

}  // namespace
}  // namespace horde::test
