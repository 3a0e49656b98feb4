// The pause menu: time scale, panel and the process-wide flag, by button and
// by Escape, across a return to the menu.
#include "game/navigation/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/process_state.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// A level with a pause menu, its hidden panel, and an object that a timed
// destruction removes after 20 s of game time.
const char* kLevel = R"({"name":"Level","objects":[
  {"name":"Pause","components":[{"class":"PauseMenu","pauseMenu":"Panel"}]},
  {"name":"Panel","active":false,"components":[{"class":"Label","text":"Пауза"}]},
  {"name":"Smoke","components":[{"class":"Destroyd"}]}]})";
// The menu has a pause menu and a hidden panel of its own, so Escape can be tried there after a
// load and show what the previous scene left in the flag.
const char* kMenu = R"({"name":"Menu","objects":[
  {"name":"Pause","components":[{"class":"PauseMenu","pauseMenu":"Panel"}]},
  {"name":"Panel","active":false}]})";

// Kept as three values because they can disagree: after LoadMenu the panel is hidden and the scale
// is 1 while the flag is still true.
struct Paused {
  bool panel;
  float scale;
  bool flag;
};

void expectState(TestWorld& t, Paused want) {
  // The false argument lets the lookup return an inactive object, which the panel is whenever the
  // game is not paused.
  SceneObject* panel = t.world().findByPath("Panel", false);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->activeSelf(), want.panel);
  EXPECT_EQ(timeScale(), want.scale);
  EXPECT_EQ(PauseMenu::PauseGame, want.flag);
}

TEST(PauseMenu, EscapePausesAndResumes) {
  TestWorld t({kMenu, kLevel});
  t.start(1);
  t.frames(30);
  t.key("Escape");
  t.frame();
  expectState(t, {true, 0, true});
  double stoppedAt = t.world().gameTime();
  // Longer than Smoke's 20 s on purpose: a timer that ignored the time scale would have removed it
  // by now.
  t.seconds(30);
  EXPECT_EQ(t.world().gameTime(), stoppedAt) << "game time stands still while paused";
  EXPECT_NE(t.find("Smoke"), nullptr) << "a timed destruction waits while paused";
  t.key("Escape");
  t.frame();
  expectState(t, {false, 1, false});
  // The frames before the pause already counted, so 20 s more takes Smoke past its limit.
  t.seconds(20);
  EXPECT_EQ(t.find("Smoke"), nullptr);
}

// Pause sets the state and neither toggles nor counts it, so the second call changes nothing and
// needs no second resume.
TEST(PauseMenu, PauseTwiceThenOneEscapeResumes) {
  TestWorld t({kMenu, kLevel});
  t.start(1);
  t.call("Pause", "PauseMenu.Pause");
  t.frame();
  t.call("Pause", "PauseMenu.Pause");
  t.frame();
  expectState(t, {true, 0, true});
  t.key("Escape");
  t.frame();
  expectState(t, {false, 1, false});
}

// LoadMenu restores the time scale but leaves the static flag true. The first Escape in the menu
// therefore takes the resume branch and only clears the flag; the second one pauses.
TEST(PauseMenu, LoadMenuWhilePausedKeepsTheFlagSoTheFirstEscapeResumes) {
  TestWorld t({kMenu, kLevel});
  t.start(1);
  t.key("Escape");
  t.frame();
  t.call("Pause", "PauseMenu.LoadMenu");
  t.frame();
  EXPECT_EQ(t.world().scenes().activeIndex(), 0);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(PauseMenu::PauseGame);
  expectState(t, {false, 1, true});  // the menu's own panel was never shown
  t.key("Escape");
  t.frame();
  expectState(t, {false, 1, false});
  t.key("Escape");
  t.frame();
  expectState(t, {true, 0, true});
}

TEST(PauseMenu, ResumeWithoutAPanelStillRestoresTime) {
  // The component names no panel, so expectState, which requires one, cannot be used; scale and
  // flag are read directly.
  TestWorld t({R"({"objects":[{"name":"Pause","components":[{"class":"PauseMenu"}]}]})"});
  t.start();
  t.key("Escape");
  t.frame();
  EXPECT_EQ(timeScale(), 0.0f);
  t.key("Escape");
  t.frame();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(PauseMenu::PauseGame);
}

TEST(PauseMenu, FlagStartsFalseInEveryFreshProcessState) {
  {
    TestWorld t({kLevel});
    t.start();
    t.key("Escape");
    t.frame();
    ASSERT_TRUE(PauseMenu::PauseGame);
  }
  // Set by hand so that the check below rests on resetProcessState alone, whatever the end of the
  // world above left in the flag.
  PauseMenu::PauseGame = true;
  resetProcessState();
  EXPECT_FALSE(PauseMenu::PauseGame);
}

}  // namespace
}  // namespace horde::test
