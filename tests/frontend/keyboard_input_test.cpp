// The keyboard on a real world, as the pad's focus tests: in menus and on
// pause the arrows and Tab move the one focus ring the pad moves too, Enter
// presses the button in focus; in a level the arrows still run.
#include "frontend/keyboard_input.h"

#include <gtest/gtest.h>

#include "engine/process_state.h"
#include "frontend/gamepad_input.h"
#include "frontend/ui_navigation.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

// A menu: a row of two buttons over a column, one of them declaring Enter
// (pressed by it while nothing is in focus).
const char* kMenu = R"({"objects":[
  {"name":"Shop","components":[{"class":"Button","anchor":"center","offset":[-150,150],"size":[240,60]}]},
  {"name":"Cases","components":[{"class":"Button","anchor":"center","offset":[150,150],"size":[240,60]}]},
  {"name":"Play","components":[{"class":"Button","keys":["Return"],"anchor":"center","offset":[0,0],"size":[240,60]}]},
  {"name":"Exit","components":[{"class":"Button","anchor":"center","offset":[0,-150],"size":[240,60]}]}
]})";

// A level: run buttons declaring the arrows, and a pause button.
const char* kLevel = R"({"objects":[
  {"name":"Left","components":[{"class":"Button","keys":["A","Left"],"anchor":"bottom-left","offset":[100,100],"size":[120,100]}]},
  {"name":"Right","components":[{"class":"Button","keys":["D","Right"],"anchor":"bottom-left","offset":[240,100],"size":[120,100]}]},
  {"name":"Pause","components":[{"class":"Button","anchor":"top-right","offset":[-100,-60],"size":[120,80]}]}
]})";

class Keys : public ::testing::Test {
 protected:
  explicit Keys(const char* scene = kMenu) : t({scene}) { t.start(); }
  ~Keys() override { setTimeScale(1); }
  World& w() { return t.world(); }
  void key(const char* name, bool down, bool shift = false) {
    keys.key(name, down, shift, w(), WorldView::of(w()));
    t.frame();
  }
  void tap(const char* name, bool shift = false) { key(name, true, shift), key(name, false); }
  bool pressed(const std::string& name) { return t.get<Button>(name).pressed(); }
  std::string focus() {
    SceneObject* o = ring.focused(w(), WorldView::of(w()));
    return o ? o->name() : "";
  }

  TestWorld t;
  FocusRing ring{[this](InputEvent e) { w().input().queue(e); }};
  KeyboardInput keys{[this](InputEvent e) { w().input().queue(e); }, ring};
  GamepadInput pads{keys, ring, [] { return false; }};
};

TEST_F(Keys, ArrowsMoveTheFocusAsTheDpadDoesAndEnterPressesIt) {
  tap("Down");  // from none: the button nearest the middle, as the pad's first move
  EXPECT_EQ(focus(), "Play");
  EXPECT_FALSE(w().input().keyHeld("Down"));  // moving the focus is not a key for the world
  tap("Down");
  EXPECT_EQ(focus(), "Exit");
  tap("Up"), tap("Up");
  EXPECT_EQ(focus(), "Shop");
  tap("Right");
  EXPECT_EQ(focus(), "Cases");
  // The pad moves the same focus on from where the keys left it.
  pads.button(3, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, w(), WorldView::of(w()));
  EXPECT_EQ(focus(), "Play");
  key("Return", true);
  EXPECT_TRUE(pressed("Play"));
  key("Return", false);
  EXPECT_FALSE(pressed("Play"));
  tap("Up");
  key("Return", true);  // the button in focus only, not the one declaring Enter
  EXPECT_TRUE(pressed("Shop"));
  EXPECT_FALSE(pressed("Play"));
  key("Return", false);
  EXPECT_FALSE(pressed("Shop"));
}

TEST_F(Keys, TabGoesInReadingOrderRoundAndShiftTabBack) {
  const char* order[] = {"Shop", "Cases", "Play", "Exit", "Shop"};
  for (const char* next : order) {
    tap("Tab");
    EXPECT_EQ(focus(), next);
  }
  tap("Tab", true);
  EXPECT_EQ(focus(), "Exit");
  tap("Tab", true);
  EXPECT_EQ(focus(), "Play");
  ring.clear();
  tap("Tab", true);  // from none, back starts at the last
  EXPECT_EQ(focus(), "Exit");
}

TEST_F(Keys, EnterWithNothingInFocusIsTheKeyAsBefore) {
  key("Return", true);
  EXPECT_TRUE(pressed("Play"));
  EXPECT_EQ(focus(), "");
  key("Return", false);
  EXPECT_FALSE(pressed("Play"));
}

class KeysInLevel : public Keys {
 protected:
  KeysInLevel() : Keys(kLevel) {}
};

TEST_F(KeysInLevel, ArrowsRunInPlayAndMoveTheFocusOnPause) {
  ASSERT_TRUE(inPlay(w()));
  key("Left", true);
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), -1);
  EXPECT_EQ(focus(), "");
  key("Left", false);
  tap("Tab");
  EXPECT_EQ(focus(), "");  // Tab is a key of the level too
  setTimeScale(0);
  tap("Right");
  EXPECT_NE(focus(), "");
  EXPECT_FALSE(pressed("Right"));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
}

}  // namespace
}  // namespace horde::frontend
