// Game pads on a real world, no device needed: the pad's buttons and sticks
// go in as SDL names, what comes out are the world's input events. In play
// the pad holds keys that press the scene's own buttons; in menus and on
// pause it moves a focus between the buttons and presses the focused one.
#include "frontend/gamepad_input.h"

#include <gtest/gtest.h>

#include "engine/process_state.h"
#include "frontend/ui_navigation.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

// A level's controls: run buttons declaring their keys, jump, fire, knife.
const char* kLevel = R"({"objects":[
  {"name":"Left","components":[{"class":"Button","keys":["A","Left"],"anchor":"bottom-left","offset":[100,100],"size":[120,100]}]},
  {"name":"Right","components":[{"class":"Button","keys":["D","Right"],"anchor":"bottom-left","offset":[240,100],"size":[120,100]}]},
  {"name":"Jump","components":[{"class":"Button","keys":["Space","W","Up"],"anchor":"bottom-right","offset":[-240,100],"size":[120,100]}]},
  {"name":"Fire","components":[{"class":"Button","keys":["J","F"],"anchor":"bottom-right","offset":[-100,100],"size":[120,100]}]},
  {"name":"Knife","components":[{"class":"Button","keys":["K"],"anchor":"bottom-right","offset":[-100,240],"size":[120,100]}]}
]})";

// A menu: a column of three buttons, one hidden and one under a panel
// beside them, and a settings panel with its close button.
const char* kMenu = R"({"objects":[
  {"name":"Play","components":[{"class":"Button","anchor":"center","offset":[0,150],"size":[240,60]}]},
  {"name":"Shop","components":[{"class":"Button","anchor":"center","offset":[0,50],"size":[240,60]}]},
  {"name":"Gone","active":false,"components":[{"class":"Button","anchor":"center","offset":[0,-50],"size":[240,60]}]},
  {"name":"Exit","components":[{"class":"Button","anchor":"center","offset":[0,-150],"size":[240,60]}]},
  {"name":"Under","components":[{"class":"Button","anchor":"center","offset":[400,0],"size":[100,60]}]},
  {"name":"Cover","components":[{"class":"Image","anchor":"center","offset":[400,0],"size":[200,200]}]}
]})";

class Pads : public ::testing::Test {
 protected:
  explicit Pads(const char* scene = kLevel) : t({scene}) { t.start(); }
  World& w() { return t.world(); }
  WorldView view() { return WorldView::of(w()); }
  void button(SDL_GameControllerButton b, bool down, int pad = 7) {
    pads.button(pad, b, down, w(), view());
    t.frame();
  }
  void axis(SDL_GameControllerAxis a, int16_t value, int pad = 7) {
    pads.axis(pad, a, value, w(), view());
    t.frame();
  }
  bool pressed(const std::string& name) { return t.get<Button>(name).pressed(); }
  std::string focus() {
    SceneObject* o = ring.focused(w(), view());
    return o ? o->name() : "";
  }

  TestWorld t;
  std::vector<InputEvent> events;
  int backs = 0;
  bool backFound = false;
  FocusRing ring{[this](InputEvent e) { events.push_back(e), w().input().queue(e); }};
  KeyboardInput keys{[this](InputEvent e) { events.push_back(e), w().input().queue(e); }, ring};
  GamepadInput pads{keys, ring, [this] { return ++backs, backFound; }};
};

struct PlayRow {
  const char* name;
  SDL_GameControllerButton button;
  const char* presses;  // the scene's button it holds down
  float axis;           // "Horizontal" meanwhile
};

void PrintTo(const PlayRow& r, std::ostream* os) { *os << r.name; }

class PadInPlay : public Pads, public ::testing::WithParamInterface<PlayRow> {};

TEST_P(PadInPlay, HoldsTheKeyThatPressesTheScenesButton) {
  const PlayRow& row = GetParam();
  button(row.button, true);
  EXPECT_TRUE(pressed(row.presses));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), row.axis);
  for (const char* other : {"Left", "Right", "Jump", "Fire", "Knife"}) {
    if (std::string(other) == row.presses) continue;
    EXPECT_FALSE(pressed(other)) << other;
  }
  button(row.button, false);
  EXPECT_FALSE(pressed(row.presses));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PadInPlay,
    ::testing::Values(PlayRow{"DpadLeftRunsLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left", -1},
                      PlayRow{"DpadRightRunsRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right", 1},
                      PlayRow{"AJumps", SDL_CONTROLLER_BUTTON_A, "Jump", 0},
                      PlayRow{"XFires", SDL_CONTROLLER_BUTTON_X, "Fire", 0},
                      PlayRow{"YThrowsTheKnife", SDL_CONTROLLER_BUTTON_Y, "Knife", 0}),
    [](const ::testing::TestParamInfo<PlayRow>& info) { return std::string(info.param.name); });

TEST_F(Pads, TheStickRunsAndTheRightTriggerFires) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), -1);
  axis(SDL_CONTROLLER_AXIS_LEFTX, -12000);  // between the thresholds: still running
  EXPECT_TRUE(pressed("Left"));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);  // straight across
  EXPECT_FALSE(pressed("Left"));
  EXPECT_TRUE(pressed("Right"));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  EXPECT_FALSE(pressed("Right"));
  EXPECT_FLOAT_EQ(w().input().axis("Horizontal"), 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(pressed("Fire"));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_FALSE(pressed("Fire"));
}

TEST_F(Pads, AKeyHeldByTheKeyboardAndAPadGoesUpWithTheLast) {
  keys.down("Space");
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_A, true, 8);  // a second pad too
  button(SDL_CONTROLLER_BUTTON_A, false);
  keys.up("Space");
  t.frame();
  EXPECT_TRUE(pressed("Jump"));
  // Unplugged while holding: what it held is let go.
  pads.removed(8, w());
  t.frame();
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_FALSE(w().input().keyHeld("Space"));
  int downs = 0;
  for (const InputEvent& e : events) downs += e.type == InputEvent::Type::KeyDown;
  EXPECT_EQ(downs, 1);
}

TEST_F(Pads, StartIsEscapeAndBGoesBack) {
  button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(w().input().keyHeld("Escape"));
  button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_FALSE(w().input().keyHeld("Escape"));
  EXPECT_EQ(backs, 1);  // asked first whether a back button takes it
  backFound = true;
  button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_FALSE(w().input().keyHeld("Escape"));
  button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(backs, 3);
}

TEST_F(Pads, OnPauseThePadLetsGoAndMovesAFocusInstead) {
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  ASSERT_TRUE(pressed("Left"));
  setTimeScale(0);
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_FALSE(pressed("Left"));
  EXPECT_NE(focus(), "");
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(pressed("Jump"));  // A presses the focused button, not the jump key
  EXPECT_TRUE(pressed(focus()));
  setTimeScale(1);
}

class PadInMenu : public Pads {
 protected:
  PadInMenu() : Pads(kMenu) {}
};

TEST_F(PadInMenu, TheDpadMovesTheFocusOverTheButtonsAFingerCouldPress) {
  EXPECT_FALSE(inPlay(w()));
  EXPECT_EQ(focus(), "");
  button(SDL_CONTROLLER_BUTTON_A, true);  // the first press shows the focus
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(focus(), "Shop");  // the one nearest the middle
  EXPECT_FALSE(pressed("Shop"));
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(focus(), "Exit");  // the hidden one is skipped
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(focus(), "Exit");  // nothing further down
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(focus(), "Exit");               // the one to the right lies under a panel
  axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // the stick, pushed up
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(focus(), "Play");
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(pressed("Play"));
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(pressed("Play"));
  // The focused button hidden: the focus goes.
  t.object("Play").setActive(false);
  EXPECT_EQ(focus(), "");
}

TEST(BackButton, APanelsOwnWayOutBeforeTheWayToTheMenuAndNoneInALevel) {
  TestWorld t({R"({"objects":[
    {"name":"Menu","components":[{"class":"Button","anchor":"top-left","offset":[100,-50]}]},
    {"name":"Panel","components":[{"class":"Image","anchor":"center","size":[600,400]}],"children":[
      {"name":"Close","components":[{"class":"Button","anchor":"center","offset":[0,-100]}]},
      {"name":"Save","components":[{"class":"Button","anchor":"center","offset":[0,100]}]}]},
    {"name":"Covered","components":[{"class":"Button","anchor":"center"}]}
  ]})",
               R"({"objects":[
    {"name":"Pause","components":[{"class":"PauseMenu","pauseMenu":"Panel"}]},
    {"name":"Panel","components":[{"class":"Image","anchor":"center","size":[600,400]}],"children":[
      {"name":"Back","components":[{"class":"Button","anchor":"center"}]}]}
  ]})"});
  t.start();
  auto back = [&] {
    SceneObject* o = backButton(t.world(), uiElements(t.world(), WorldView::of(t.world())));
    return o ? o->path() : "";
  };
  EXPECT_EQ(back(), "Panel/Close");
  t.object("Panel").setActive(false);
  EXPECT_EQ(back(), "Menu");
  t.start(1);
  EXPECT_EQ(back(), "");  // Escape belongs to the level's pause menu
}

}  // namespace
}  // namespace horde::frontend
