// The level clock and the countdowns, frame by frame.
#include "game/waves/level_timers.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/scene_reader.h"
#include "engine/class_registry.h"
#include "engine/process_state.h"
#include "engine/ui.h"
#include "game/classes.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Drives small JSON scenes through TestWorld in quarter-second frames and compares label texts,
// remaining times and scene loads with values worked out by hand. The clock tests count in ticks,
// the countdown tests in single frames, and the last test builds its own World so that a probe
// component can look inside the first frame. A quarter is exact in binary, so sums of frame times
// carry no rounding error and a tick or a zero crossing falls on a known frame.
constexpr float kDt = 0.25f;

// ---------------------------------------------------------------- clock

std::string clockScene(int delta) {
  return R"({"name":"Level","objects":[{"name":"TimerText","components":[{"class":"Label"}]},)"
         R"({"name":"Clock","components":[{"class":"Timer","delta":)" +
         std::to_string(delta) + "}]}]}";
}

// Runs until the clock has ticked `ticks` times (the first at the first frame).
void runTicks(TestWorld& t, int ticks, int alreadyRun) {
  // Both counts are totals since the start, so `ticks` must not be below `alreadyRun`. Tick 1
  // takes one frame and each later one four (1 s): going from 2 ticks to 59 runs 233 - 5 = 228
  // frames.
  int frames = ticks == 0 ? 0 : 1 + 4 * (ticks - 1);
  int done = alreadyRun == 0 ? 0 : 1 + 4 * (alreadyRun - 1);
  t.frames(frames - done, kDt);
}

TEST(Timer, ShowsMinutesAndSecondsOneSecondAhead) {
  struct Step {
    int ticks;
    const char* text;
  };
  const Step steps[] = {{1, "00 : 01"},  {2, "00 : 02"},  {59, "00 : 59"},
                        {60, "01 : 00"}, {61, "01 : 01"}, {600, "10 : 00"}};
  TestWorld t({clockScene(1)});
  t.start();
  // One world serves the whole table, so the rows must stay in rising order of ticks.
  int ran = 0;
  for (const Step& s : steps) {
    runTicks(t, s.ticks, ran);
    ran = s.ticks;
    EXPECT_EQ(t.label("TimerText"), s.text) << "after " << s.ticks << " ticks";
  }
}

TEST(Timer, ADeltaThatStepsPast59NeverRollsOver) {
  struct Step {
    int ticks;
    const char* text;
  };
  // With steps of 2 the seconds go from 58 to 60 without being 59, and from there the text just
  // keeps growing: 100 ticks read 200 seconds and no minute.
  const Step steps[] = {{29, "00 : 58"}, {30, "00 : 60"}, {31, "00 : 62"}, {100, "00 : 200"}};
  TestWorld t({clockScene(2)});
  t.start();
  int ran = 0;
  for (const Step& s : steps) {
    runTicks(t, s.ticks, ran);
    ran = s.ticks;
    EXPECT_EQ(t.label("TimerText"), s.text) << "after " << s.ticks << " ticks";
  }
}

TEST(Timer, StandsStillWhilePausedAndReadsZeroWithNoDelta) {
  TestWorld t({clockScene(1)});
  t.start();
  // Nine frames, the third tick falling in the last of them, so a full second is still to run when
  // the pause begins.
  runTicks(t, 3, 0);
  setTimeScale(0);
  t.frames(100, kDt);
  EXPECT_EQ(t.label("TimerText"), "00 : 03");
  setTimeScale(1);
  // Exactly the one second left before tick 4; pause time leaking into the clock would show a
  // higher number.
  t.frames(4, kDt);
  EXPECT_EQ(t.label("TimerText"), "00 : 04");

  TestWorld still({clockScene(0)});
  still.start();
  still.frames(40, kDt);
  EXPECT_EQ(still.label("TimerText"), "00 : 00");
}

TEST(Timer, TwoDigitFormat) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // The width counts digits and not the sign, so -1 becomes -01, and longer numbers are not cut.
  // INT32_MIN has no positive int32_t counterpart, so it catches a formatter that simply negates
  // its value.
  const Case cases[] = {{0, "00"},
                        {5, "05"},
                        {12, "12"},
                        {100, "100"},
                        {-1, "-01"},
                        {-123, "-123"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(formatPadded(c.value, 2), c.text) << c.value;
}

// ------------------------------------------------------------ countdowns

std::string countdownScene(const std::string& cls, const std::string& timeStart) {
  // `timeStart` is pasted in unquoted, so it must be a valid JSON number; `textTimer` names the
  // object that holds the Label.
  return R"({"name":"Level","objects":[{"name":"Text","components":[{"class":"Label"}]},)"
         R"({"name":"Count","components":[{"class":")" +
         cls + R"(","timeStart":)" + timeStart + R"(,"textTimer":"Text"}]}]})";
}

// The build order up to the reward scenes; the level is scene 0.
std::vector<std::string> withRewardScenes(const std::string& level) {
  // Scene i lands at index i, which gives the targets 6, 9 and 10 a scene to load.
  std::vector<std::string> scenes{level};
  for (int i = 1; i <= 10; ++i)
    scenes.push_back(R"({"name":"Scene)" + std::to_string(i) + R"(","objects":[]})");
  return scenes;
}

TEST(Countdown, CountsDownFrameByFrameAndLoadsWhenTheTimeFallsBelowZero) {
  TestWorld t(withRewardScenes(countdownScene("MissionsTimer", "3")));
  t.start();
  // Remaining time after each frame of 0.25 s: 2.75, 2.5 (to even: 2) ... 0,
  // then -0.25, the first negative time, in frame 13.
  const char* texts[] = {"3", "2", "2", "2", "2", "2", "1", "1", "1", "0", "0", "0"};
  for (const char* text : texts) {
    t.frame(kDt);
    EXPECT_EQ(t.label("Text"), text) << "frame " << t.world().frame();
    // The twelfth frame leaves exactly 0, which does not load yet.
    EXPECT_EQ(t.world().scenes().activeIndex(), 0);
  }
  t.frame(kDt);
  EXPECT_EQ(t.world().scenes().activeIndex(), 6);
  EXPECT_EQ(t.world().scenes().requestCount(), 1);
}

TEST(Countdown, ShowsTheLastTextAndZeroTimeInTheFrameOfTheLoad) {
  // With no scene at the target index the load is ignored, so the frame of
  // the load can be watched: a small negative time reads 0, and the time is
  // set back to 0.
  TestWorld t({countdownScene("TimerMissions", "0.3")});
  t.start();
  t.frame(kDt);  // 0.05
  EXPECT_EQ(t.label("Text"), "0");
  auto& c = t.as<Countdown>("Count", "TimerMissions");
  t.frame(kDt);  // -0.2: load requested (index 10 is not in this order), time back to 0
  EXPECT_EQ(t.label("Text"), "0");
  // The field itself is counted down, so it holds the time left and not the designer's value.
  EXPECT_EQ(c.timeStart, 0);
  ASSERT_FALSE(t.world().log().loads.empty());
  EXPECT_EQ(t.world().log().loads.back().index, 10);
  EXPECT_TRUE(t.world().log().loads.back().ignored);
}

TEST(Countdown, AtZeroLoadsInTheFirstFrameWithFrameTime) {
  TestWorld t(withRewardScenes(countdownScene("KrepkiyNagrada", "0")));
  t.start();
  // Paused before any frame has run: the time stays at exactly 0, which is not below zero, so no
  // load comes until a frame takes 0.25 off.
  setTimeScale(0);
  t.frames(5, kDt);
  EXPECT_EQ(t.label("Text"), "0");
  EXPECT_EQ(t.world().scenes().activeIndex(), 0);
  setTimeScale(1);
  t.frame(kDt);
  EXPECT_EQ(t.world().scenes().activeIndex(), 9);
}

TEST(Countdown, StandsStillWhilePaused) {
  TestWorld t(withRewardScenes(countdownScene("MissionsTimer", "10")));
  t.start();
  t.frames(12, kDt);  // 7 left
  EXPECT_EQ(t.label("Text"), "7");
  setTimeScale(0);
  t.frames(200, kDt);
  EXPECT_EQ(t.label("Text"), "7");
  // An exact comparison works because 10 - 12 * 0.25 has no rounding error.
  EXPECT_EQ(t.as<Countdown>("Count", "MissionsTimer").timeStart, 7);
  setTimeScale(1);
  t.frames(2, kDt);
  EXPECT_EQ(t.label("Text"), "6");  // 6.5 to even
}

TEST(Countdown, TheThreeClassesEndTogetherInTheirOwnScenes) {
  struct Row {
    const char* cls;
    int target;
  };
  const Row rows[] = {{"MissionsTimer", 6}, {"KrepkiyNagrada", 9}, {"TimerMissions", 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls);
    TestWorld t(withRewardScenes(countdownScene(row.cls, "1.5")));
    t.start();
    // 1.5 s is six frames, and the seventh brings the time to -0.25.
    t.frames(6, kDt);  // 0 left
    EXPECT_EQ(t.world().scenes().activeIndex(), 0);
    t.frame(kDt);
    EXPECT_EQ(t.world().scenes().activeIndex(), row.target);
    EXPECT_EQ(t.world().frame(), 7u);
  }
}

// The text before the first frame is overwritten by the first frame's own
// step, so a probe that runs its first frame after the countdown reads it.
class FirstFrameProbe : public Behaviour {
 public:
  ComponentRef<Label> label;
  std::string seen;
  void onFirstFrame() override {
    // When the reference does not resolve, `seen` stays empty, which matches no row of the table.
    if (Label* l = label.get()) seen = l->text;
  }
};

const ClassRegistry& probeRegistry() {
  // Scenes name classes by their registered text, so the probe needs a registry that also knows
  // Label and MissionsTimer. It is built once and shared by the worlds of all rows.
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    registerGameBehaviours(reg);
    reg.add<FirstFrameProbe>("FirstFrameProbe").field("label", &FirstFrameProbe::label);
    return reg;
  }();
  return r;
}

TEST(Countdown, ShowsTheDesignerTimeUnroundedBeforeTheFirstFrame) {
  struct Case {
    const char* timeStart;
    const char* before;
    const char* afterFirstFrame;
  };
  const Case cases[] = {{"3", "3", "3"},
                        {"2.5", "2.5", "2"},
                        {"0", "0", "0"},
                        {"59.1", "59.1", "59"},
                        {"0.1", "0.1", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeStart);
    // TestWorld takes no registry, so its setup is done by hand here, including the reset of
    // process-wide state such as the time scale.
    resetProcessState();
    auto prefs = makeMemoryPrefStore();
    InlineScenes scenes;
    // Probe stands after Count in the object list so that its first frame comes after the
    // countdown's.
    scenes.add(R"({"name":"Level","objects":[{"name":"Text","components":[{"class":"Label"}]},)"
               R"({"name":"Count","components":[{"class":"MissionsTimer","timeStart":)" +
               std::string(c.timeStart) +
               R"(,"textTimer":"Text"}]},)"
               R"({"name":"Probe","components":[{"class":"FirstFrameProbe","label":"Text"}]}]})");
    World world(*prefs, probeRegistry());
    world.scenes().setSource(&scenes);
    world.start(0);
    // A short frame keeps the rounding clear: 2.5 becomes about 2.483 and reads 2. The "0" row
    // does fall below zero, but this order has no scene 6, so the load is ignored and the probe
    // can still be found.
    world.runFrame(1.0f / 60);
    auto* probe = world.findByName("Probe")->get<FirstFrameProbe>();
    EXPECT_EQ(probe->seen, c.before);
    EXPECT_EQ(world.findByName("Text")->get<Label>()->text, c.afterFirstFrame);
    resetProcessState();
  }
}

}  // namespace
}  // namespace horde::test
