// Achievement covers that only read their key, and the timed removal.
#include <gtest/gtest.h>

#include <string>

#include "support/test_world.h"

namespace horde::test {
namespace {

TEST(Achivment, OnlyTheValueOneUncovers) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto [stored, hidden] : cases) {
    SCOPED_TRACE(stored);
    TestWorld t({R"({"objects": [{"name": "Cover"},
      {"name": "Ach", "components": [
        {"class": "Achivment", "objectName": "Ghost", "block": "Cover"}]}]})"});
    if (stored != 0) t.prefs().writeInt("GhostAccess", stored);
    t.start();
    EXPECT_EQ(t.find("Cover") == nullptr, hidden);
  }
}

// A cover paired with a statistic by name shows what that statistic earned.
TEST(Achivment, SharesTheKeyOfTheStatisticThatEarnsIt) {
  TestWorld t({R"({"objects": [{"name": "Cover"}, {"name": "StatCover"},
    {"name": "Ach", "components": [
      {"class": "Achivment", "objectName": "Hunter", "block": "Cover"}]},
    {"name": "Kills", "components": [{"class": "Label"},
      {"class": "Statistic", "objectName": "Hunter", "block": "StatCover"}]}]})"});
  t.prefs().writeInt("zomb", 100);
  t.start();
  EXPECT_EQ(t.prefs().readInt("HunterAccess"), 1);
  EXPECT_NE(t.find("Cover"), nullptr);  // created before the statistic wrote
  t.world().scenes().loadIndex(0);
  t.frame();
  EXPECT_EQ(t.find("Cover"), nullptr);
}

TEST(AchivmentsDestroy, RemovesItsObjectSevenSecondsOfGameTimeLater) {
  TestWorld t(
      {R"({"objects": [{"name": "Toast", "components": [{"class": "AchivmentsDestroy"}]}]})"});
  t.start();
  t.seconds(6.9f);
  EXPECT_NE(t.find("Toast"), nullptr);
  t.seconds(0.2f);
  EXPECT_EQ(t.find("Toast"), nullptr);
}

}  // namespace
}  // namespace horde::test
