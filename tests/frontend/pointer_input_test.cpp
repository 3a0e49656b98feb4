// Fingers and the mouse on the controls of a real world: what each lands
// on, holding several buttons at once, sliders, text focus, hover, bars.
#include "frontend/pointer_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "frontend/text_editing.h"
#include "frontend/ui_navigation.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

// Left and Jump buttons at the bottom corners (Jump has an icon child),
// a caption over Left, a slider in the middle, a text field at the top,
// and a panel covering a button created before it.
const char* kScene = R"({"objects":[
  {"name":"Left","components":[{"class":"Button","anchor":"bottom-left","offset":[100,100],"size":[160,100]}]},
  {"name":"Jump","components":[{"class":"Button","anchor":"bottom-right","offset":[-100,100],"size":[160,100]}],
   "children":[{"name":"Icon","components":[{"class":"Image","anchor":"bottom-right","offset":[-100,100],"size":[60,60]}]}]},
  {"name":"Caption","components":[{"class":"Label","text":"Влево","anchor":"bottom-left","offset":[100,100],"size":[160,100]}]},
  {"name":"Volume","components":[{"class":"Slider","anchor":"center","size":[200,40],"value":0.5}]},
  {"name":"Code","components":[{"class":"TextField","anchor":"top","offset":[0,-100],"size":[300,50]}]},
  {"name":"Behind","components":[{"class":"Button","anchor":"top-left","offset":[150,-150],"size":[100,100]}]},
  {"name":"Panel","components":[{"class":"Image","anchor":"top-left","offset":[150,-150],"size":[200,200]}]},
  {"name":"Off","components":[{"class":"Button","interactable":false,"anchor":"top-right","offset":[-100,-300],"size":[100,100]}]}
]})";

constexpr Vec2 kLeft{100, 100}, kJump{1180, 100}, kIcon{1180, 100}, kSlider{640, 360},
    kField{640, 620}, kBehind{150, 570}, kNothing{640, 200};

class Pointers : public ::testing::Test {
 protected:
  Pointers() : t({kScene}) { t.start(); }

  Letterbox::Mapped at(Vec2 p) { return {p, true}; }
  // Runs a frame so the queued events reach the world.
  void frame() { t.frame(); }
  bool pressed(const std::string& name) { return t.get<Button>(name).pressed(); }
  World& w() { return t.world(); }
  WorldView view() { return WorldView::of(w()); }

  TestWorld t;
  std::vector<InputEvent> events;
  std::vector<bool> textInput;  // each switch of the platform's text input
  TextEditing text{[this](InputEvent e) { events.push_back(e), w().input().queue(e); },
                   [this](bool on, const LogicalRect&) { textInput.push_back(on); }};
  PointerInput pointer{[this](InputEvent e) { events.push_back(e), w().input().queue(e); }, text};
};

TEST_F(Pointers, EachFingerHoldsItsOwnButton) {
  w().input().setMultiTouch(true);
  pointer.down(1, at(kLeft), w(), view());
  pointer.down(2, at(kJump), w(), view());
  frame();
  EXPECT_TRUE(pressed("Left"));
  EXPECT_TRUE(pressed("Jump"));
  pointer.up(1, w());
  frame();
  EXPECT_FALSE(pressed("Left"));
  EXPECT_TRUE(pressed("Jump"));
  // A finger that slides off its button keeps holding it until lifted.
  pointer.move(2, at(kNothing), w(), view());
  frame();
  EXPECT_TRUE(pressed("Jump"));
  pointer.up(2, w());
  frame();
  EXPECT_FALSE(pressed("Jump"));
}

TEST_F(Pointers, AFingerSlidingOntoAnotherButtonSwapsWhatItHolds) {
  w().input().setMultiTouch(true);
  pointer.down(1, at(kLeft), w(), view());
  pointer.down(2, at(kJump), w(), view());
  frame();
  events.clear();
  pointer.move(1, at(kNothing), w(), view());  // between buttons: Left still held
  pointer.move(1, at(kIcon), w(), view());     // onto Jump, which finger 2 holds too
  frame();
  EXPECT_FALSE(pressed("Left"));
  EXPECT_TRUE(pressed("Jump"));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::Release);
  EXPECT_EQ(events[0].target, "Left");
  EXPECT_EQ(events.back().type, InputEvent::Type::Press);
  EXPECT_EQ(events.back().target, "Jump");
  pointer.up(2, w());
  frame();
  EXPECT_TRUE(pressed("Jump"));  // finger 1 still on it
  // Back onto Left; a panel or the slider on the way takes nothing.
  pointer.move(1, at(kBehind), w(), view());
  pointer.move(1, at(kSlider), w(), view());
  pointer.move(1, at(kLeft), w(), view());
  frame();
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_FLOAT_EQ(t.get<Slider>("Volume").value, 0.5f);
  pointer.up(1, w());
  frame();
  EXPECT_FALSE(pressed("Left"));
  // The mouse, dragged across, keeps the button it pressed.
  pointer.down(PointerInput::kMouse, at(kLeft), w(), view());
  pointer.move(PointerInput::kMouse, at(kJump), w(), view());
  frame();
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FALSE(pressed("Jump"));
}

TEST_F(Pointers, WithoutMultiTouchOnlyTheFirstFingerCounts) {
  pointer.down(1, at(kLeft), w(), view());
  pointer.down(2, at(kJump), w(), view());
  frame();
  EXPECT_TRUE(pressed("Left"));
  EXPECT_FALSE(pressed("Jump"));
  pointer.up(2, w());  // the ignored finger's lift does nothing
  frame();
  EXPECT_TRUE(pressed("Left"));
}

TEST_F(Pointers, WhatAFingerLandsOn) {
  w().input().setMultiTouch(true);
  struct Case {
    const char* what;
    Vec2 point;
    UiHit::Kind kind;
    const char* object;
  } cases[] = {
      {"a caption lets the finger through to the button below", kLeft, UiHit::Kind::Button, "Left"},
      {"a child picture presses its parent's button", kIcon, UiHit::Kind::Button, "Jump"},
      {"a panel stops the finger", kBehind, UiHit::Kind::Blocked, "Panel"},
      {"a slider", kSlider, UiHit::Kind::Slider, "Volume"},
      {"a text field", kField, UiHit::Kind::TextField, "Code"},
      {"empty screen", kNothing, UiHit::Kind::None, nullptr},
  };
  auto elements = uiElements(w(), view());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiHit hit = pick(elements, c.point);
    EXPECT_EQ(hit.kind, c.kind);
    EXPECT_EQ(hit.object ? hit.object->name() : "", c.object ? c.object : "");
  }
  pointer.down(1, at(kBehind), w(), view());
  frame();
  EXPECT_FALSE(pressed("Behind"));
}

// A finger's targets: each control it can work, pressed over the height
// drawn, unless something drawn over it takes part of it; none under a panel
// or switched off.
TEST_F(Pointers, TouchTargetsArePressedWhereTheyAreDrawn) {
  auto names = [](const std::vector<TouchTarget>& targets) {
    std::string out;
    for (const TouchTarget& target : targets) out += target.object->name() + " ";
    return out;
  };
  std::vector<TouchTarget> targets = touchTargets(uiElements(w(), view()));
  EXPECT_EQ(names(targets), "Left Jump Volume Code ");
  for (const TouchTarget& target : targets) {
    SCOPED_TRACE(target.object->name());
    EXPECT_NEAR(target.pressBottom, target.rect.y, 0.01f);
    EXPECT_NEAR(target.pressTop, target.rect.y + target.rect.h - 0.5f, 0.01f);
  }

  TestWorld half({R"({"objects":[
    {"name":"Go","components":[{"class":"Button","anchor":"center","size":[200,84]}]},
    {"name":"Sheet","components":[{"class":"Image","anchor":"center","offset":[0,40],"size":[400,60]}]}
  ]})"});
  half.start();
  targets = touchTargets(uiElements(half.world(), WorldView::of(half.world())));
  ASSERT_EQ(names(targets), "Go ");
  EXPECT_NEAR(targets[0].pressBottom, 360 - 42, 0.01f);
  EXPECT_NEAR(targets[0].pressTop, 360 + 10 - 0.5f, 0.01f);  // the sheet starts at 370
}

TEST_F(Pointers, FingersInTheBarsOrOnHiddenButtonsPressNothing) {
  w().input().setMultiTouch(true);
  pointer.down(1, {kLeft, false}, w(), view());  // a bar over the same logical point
  t.object("Jump").setActive(false);
  pointer.down(2, at(kJump), w(), view());
  pointer.down(3, at({1180, 420}), w(), view());  // the button that is not interactable
  frame();
  EXPECT_FALSE(pressed("Left"));
  EXPECT_FALSE(t.get<Button>("Off").pressed());
  for (const InputEvent& e : events)
    EXPECT_FALSE(e.type == InputEvent::Type::Press && (e.target == "Left" || e.target == "Jump"))
        << e.target;
}

TEST_F(Pointers, FocusLossReleasesEveryHeldButton) {
  w().input().setMultiTouch(true);
  pointer.down(PointerInput::kMouse, at(kLeft), w(), view());
  pointer.down(7, at(kJump), w(), view());
  frame();
  ASSERT_TRUE(pressed("Left") && pressed("Jump"));
  pointer.releaseAll(w());
  frame();
  EXPECT_FALSE(pressed("Left"));
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_EQ(pointer.heldCount(), 0u);
  pointer.up(7, w());  // the late lift is harmless
  frame();
  EXPECT_FALSE(pressed("Jump"));
}

TEST_F(Pointers, SlidersFollowTheirFingerWithinTheRange) {
  // The slider spans x 540..740.
  pointer.down(1, at({590, 360}), w(), view());
  frame();
  EXPECT_FLOAT_EQ(t.get<Slider>("Volume").value, 0.25f);
  pointer.move(1, at({1000, 100}), w(), view());  // far past the end, even into a bar
  frame();
  EXPECT_FLOAT_EQ(t.get<Slider>("Volume").value, 1.0f);
  pointer.move(1, {{-50, 360}, false}, w(), view());
  frame();
  EXPECT_FLOAT_EQ(t.get<Slider>("Volume").value, 0.0f);
  size_t sent = events.size();
  pointer.move(1, at({-80, 360}), w(), view());  // no change, no event
  EXPECT_EQ(events.size(), sent);
  pointer.up(1, w());
  pointer.move(1, at({640, 360}), w(), view());
  frame();
  EXPECT_FLOAT_EQ(t.get<Slider>("Volume").value, 0.0f);
}

TEST_F(Pointers, ATapOnAFieldFocusesItAndATapElsewhereEndsTyping) {
  pointer.down(1, at(kField), w(), view());
  pointer.up(1, w());
  EXPECT_TRUE(text.active());
  EXPECT_TRUE(t.get<TextField>("Code").focused);
  pointer.down(1, at(kNothing), w(), view());
  pointer.up(1, w());
  EXPECT_FALSE(text.active());
  EXPECT_FALSE(t.get<TextField>("Code").focused);
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
}

TEST_F(Pointers, HoverFollowsTheMouseAndAFingerEntersAsItLands) {
  w().input().setMultiTouch(true);
  pointer.hover(at(kLeft), w(), view());
  frame();
  EXPECT_TRUE(t.get<Button>("Left").hovered());
  pointer.hover(at(kJump), w(), view());
  frame();
  EXPECT_FALSE(t.get<Button>("Left").hovered());
  EXPECT_TRUE(t.get<Button>("Jump").hovered());
  // A finger on the hovered button, lifted: the mouse still hovers it.
  pointer.down(4, at(kJump), w(), view());
  pointer.up(4, w());
  frame();
  EXPECT_TRUE(t.get<Button>("Jump").hovered());
  pointer.down(5, at(kLeft), w(), view());
  frame();
  EXPECT_TRUE(t.get<Button>("Left").hovered());
  pointer.up(5, w());
  pointer.hover({{0, 0}, false}, w(), view());  // the mouse leaves the window
  frame();
  EXPECT_FALSE(t.get<Button>("Left").hovered());
  EXPECT_FALSE(t.get<Button>("Jump").hovered());
}

TEST(CameraView, FollowsTheCamerasObject) {
  TestWorld t({R"({"objects":[
    {"name":"Runner","position":[0,0],"components":[
      {"class":"Body","bodyType":"kinematic","startVelocity":[3,0]}],
     "children":[{"name":"Eye","position":[0,1],"components":[{"class":"Camera","orthographicSize":4}]}]},
    {"name":"Sign","position":[0,1],"components":[{"class":"Label","text":"x","screenSpace":false,"size":[2,1]}]}
  ]})"});
  t.start();
  t.seconds(1);
  WorldView view = WorldView::of(t.world());
  EXPECT_NEAR(view.centre().x, t.object("Runner").position().x, 1e-4);
  EXPECT_NEAR(view.centre().y, 1, 1e-4);
  EXPECT_GT(view.centre().x, 2.5f);
  // A control placed in the world moves across the screen as the camera passes.
  LogicalRect sign = controlRect(t.get<Label>("Sign").rect, t.object("Sign"), view);
  EXPECT_FLOAT_EQ(sign.w, 2 * 90.0f);
  EXPECT_LT(sign.centre().x, 640 - 2.5f * 90);
}

TEST(SliderValueAt, EveryFiniteRangeGivesAFiniteValueWithinIt) {
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    float min, max;
    float atLeft, atMiddle, atRight;  // t = 0, 0.5, 1
  };
  const Case cases[] = {
      {0, 1, 0, 0.5f, 1},
      {0, 100, 0, 50, 100},
      {-20, 40, -20, 10, 40},
      {-3e38f, 3e38f, -3e38f, 0, 3e38f},
      {3e38f, -3e38f, 3e38f, 0, -3e38f},  // a range drawn the other way
      {-kMax, kMax, -kMax, 0, kMax},
      {7, 7, 7, 7, 7},
      {kMax, kMax, kMax, kMax, kMax},
      {-3e38f, -3e38f, -3e38f, -3e38f, -3e38f},
  };
  const LogicalRect rect{100, 0, 200, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.min << " .. " << c.max);
    Slider slider;
    slider.minValue = c.min;
    slider.maxValue = c.max;
    EXPECT_EQ(sliderValueAt(slider, rect, 100), c.atLeft);
    EXPECT_EQ(sliderValueAt(slider, rect, 200), c.atMiddle);
    EXPECT_EQ(sliderValueAt(slider, rect, 300), c.atRight);
    // Past either end, and every place between, stays finite and in range.
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (float x : {-1e30f, 0.0f, 101.0f, 130.0f, 160.0f, 233.0f, 299.0f, 400.0f, 1e30f}) {
      float v = sliderValueAt(slider, rect, x);
      EXPECT_TRUE(std::isfinite(v)) << "at x " << x;
      EXPECT_GE(v, lo) << "at x " << x;
      EXPECT_LE(v, hi) << "at x " << x;
    }
    // The bar drawn for the ends and the middle is as full as the place pressed.
    const bool flat = c.min == c.max;
    for (auto [value, full] :
         {std::pair{c.atLeft, flat ? 1.0f : 0.0f}, std::pair{c.atMiddle, flat ? 1.0f : 0.5f},
          std::pair{c.atRight, 1.0f}}) {
      slider.value = value;
      EXPECT_FLOAT_EQ(slider.fill(), full) << "value " << value;
    }
  }
}

}  // namespace
}  // namespace horde::frontend
