// Every scene load of the navigation buttons, from the scene the build order
// places it in and from other scenes, in a world of 17 small scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/counter_events.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Each scene carries every button class and a pause menu on one object.
std::vector<std::string> seventeenScenes() {
  std::vector<std::string> scenes;
  for (int i = 0; i < 17; ++i) {
    std::string name = i == 0 ? "Menu" : "Scene" + std::to_string(i);
    scenes.push_back(R"({"name":")" + name + R"(","objects":[{"name":"Buttons","components":[
        {"class":"Menu"},{"class":"MenuNagrada"},{"class":"Defeat"},{"class":"DesertScene"},
        {"class":"PlayOreshek"},{"class":"PlaySpeed"},{"class":"ShopExit"},{"class":"ShopGo"},
        {"class":"PauseMenu"}]}]})");
  }
  return scenes;
}

struct LoadCase {
  const char* operation;
  int from;
  int expected;
};

const LoadCase kLoads[] = {
    // From the scenes the build order places the buttons in.
    {"Menu.PlayGame", 0, 1},
    {"MenuNagrada.PlayGame", 6, 0},
    {"Defeat.PlayGame", 2, 1},
    {"Defeat.PlaGame", 2, 0},
    {"DesertScene.DesertPlay", 0, 4},
    {"PlayOreshek.SpeedPlay", 0, 7},
    {"PlayOreshek.CommunityPlay", 0, 8},
    {"PlaySpeed.SpeedPlay", 0, 5},
    {"PlaySpeed.Knife", 0, 11},
    {"PlaySpeed.Small", 0, 12},
    {"PlaySpeed.Winter", 0, 13},
    {"PlaySpeed.Poni", 0, 15},
    {"PlaySpeed.YouZombie", 0, 16},
    {"PlaySpeed.Shop", 0, 3},
    {"ShopExit.PlayGame", 3, 0},
    {"ShopExit.Knife", 3, 11},
    {"ShopGo.PlayGame", 0, 3},
    {"PauseMenu.LoadMenu", 7, 0},
    // The same buttons in other scenes: relative loads move with the scene,
    // absolute ones do not.
    {"ShopExit.PlayGame", 5, 2},
    {"Menu.PlayGame", 4, 5},
    {"Defeat.PlaGame", 9, 7},
    {"PlaySpeed.Small", 5, 12},
    {"ShopExit.Knife", 8, 11},
    {"PauseMenu.LoadMenu", 0, 0},
    // Outside the list: the request is ignored and the scene stays.
    {"MenuNagrada.PlayGame", 0, 0},
    {"PlaySpeed.Knife", 6, 6},
};

TEST(SceneLoads, EveryButtonLoadsItsSceneFromWhereItIsPressed) {
  for (const LoadCase& c : kLoads) {
    SCOPED_TRACE(std::string(c.operation) + " from " + std::to_string(c.from));
    TestWorld t(seventeenScenes());
    t.start(c.from);
    t.frame();
    t.call("Buttons", c.operation);
    t.frame();
    EXPECT_EQ(t.world().scenes().activeIndex(), c.expected);
    // The new scene is running: its own buttons are there.
    EXPECT_NE(t.find("Buttons"), nullptr);
  }
}

TEST(SceneLoads, RelativeLoadsCountFromTheSceneActiveAtThePress) {
  // Menu.PlayGame in 0 leads to 1; pressed again there it leads to 2.
  TestWorld t(seventeenScenes());
  t.start(0);
  t.call("Buttons", "Menu.PlayGame");
  t.frame();
  t.call("Buttons", "Menu.PlayGame");
  t.frame();
  EXPECT_EQ(t.world().scenes().activeIndex(), 2);
  const auto& loads = t.world().log().loads;
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads[loads.size() - 2].index, 1);
  EXPECT_EQ(loads.back().index, 2);
}

TEST(SceneLoads, ExitGameQuitsWritingNothingAndTheShutdownStoresTheTotals) {
  TestWorld t({R"({"name":"Menu","objects":[
    {"name":"Buttons","components":[{"class":"Menu"}]},
    {"name":"Coins","components":[{"class":"Label"},{"class":"CoinDisplay"}]}]})"});
  t.prefs().writeInt("coins", 10);
  t.start();
  t.frame();
  BonusEvents::updateCoinCounter.raise(5);
  t.call("Buttons", "Menu.ExitGame");
  t.frame();
  EXPECT_TRUE(t.world().app().quitRequested);
  EXPECT_EQ(t.prefs().readInt("coins"), 10) << "quitting itself writes nothing";
  EXPECT_EQ(t.world().scenes().activeIndex(), 0);
  t.world().shutdown();  // what the application does on a quit request
  EXPECT_EQ(t.prefs().readInt("coins"), 15);
}

}  // namespace
}  // namespace horde::test
