// The way from a level back to the menu: one tap on the play screen must not
// end a run, so the only button that leaves for the menu is in the pause
// panel, and pausing then pressing it gets there.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

bool leavesForTheMenu(const Button& b) {
  for (const Binding& call : b.onPress)
    if (call.behaviour == "PauseMenu" && call.operation == "LoadMenu") return true;
  return false;
}

class WayToMenu : public ::testing::TestWithParam<LevelScene> {};

TEST_P(WayToMenu, OnlyThePausePanelLeadsBackToTheMenu) {
  GameLevel g(GetParam().scene);
  for (SceneObject* o : g.world().objects()) {
    const Button* b = o->get<Button>();
    if (!b || !leavesForTheMenu(*b)) continue;
    EXPECT_EQ(o->path().rfind("PausePanel/", 0), 0u) << o->path() << " ends the run in one tap";
    EXPECT_FALSE(o->activeInHierarchy()) << o->path() << " is shown during play";
  }
  g.press("Pause");
  g.frame();
  g.press("PausePanel/Menu");
  g.frame();
  EXPECT_EQ(g.active(), 0);
}

INSTANTIATE_TEST_SUITE_P(Game, WayToMenu, ::testing::ValuesIn(kLevelScenes), RowName());

}  // namespace
}  // namespace horde::test
