// `horde play --screenshot` as a player would run it: the sample scene
// rendered off screen to a PNG whose labels and buttons are really drawn;
// the same picture under xvfb-run; and a clear message, not a crash, when
// there is no display to play on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "content/build_order.h"
#include "engine/pref_store.h"
#include "frontend/color.h"
#include "frontend/png_file.h"
#include "frontend/screen_layout.h"
#include "game/classes.h"
#include "support/shell.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

// The command's exit code and its output with the error output.
test::ShellOutcome run(const std::string& command) { return test::shell(command + " 2>&1"); }

// Gives each test a scratch directory of its own, the command line that runs the game on the
// sample scene, and the places where that scene's controls should appear. The tests run the real
// binary as a separate process, so files in the directory, the exit code and the output are all
// they can check.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests running side by side out of each
    // other's files.
    dir = fs::temp_directory_path() /
          ("horde-shot-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier process with the same id would bring old pictures and
    // preferences along; removing one that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Builds a shell command: `prefix` holds environment settings or a wrapper program, `args` any
  // further options split by spaces. The two macros are string literals joined to their neighbours
  // by the compiler. Preferences go to the scratch directory, so a run neither reads nor changes
  // the player's own, but two runs in one test share them.
  std::string play(const std::string& prefix, const std::string& args) {
    return prefix +
           " " HORDE_BINARY " play --data " HORDE_SOURCE_DATA
           " --order samples/frontend.order.json --prefs " +
           (dir / "prefs.sqlite").string() + " " + args;
  }

  // The rectangles of the sample scene's controls, as the frontend lays them out.
  std::map<std::string, LogicalRect> layout() {
    // The world holds on to the store by reference, so the store is declared first and destroyed
    // last.
    auto prefs = makeMemoryPrefStore();
    BuildOrder order(HORDE_SOURCE_DATA, "samples/frontend.order.json");
    World world(*prefs, gameClasses());
    order.configure(world);
    world.start(0);
    WorldView view = WorldView::of(world);
    std::map<std::string, LogicalRect> out;
    // Keyed by object name: an object with both a label and a button ends up with the button's
    // rectangle, and a repeated name keeps the last one.
    for (SceneObject* o : world.objects()) {
      if (auto* l = o->get<Label>()) out[o->name()] = controlRect(l->rect, *o, view);
      if (auto* b = o->get<Button>()) out[o->name()] = controlRect(b->rect, *o, view);
    }
    return out;
  }

  // Set in SetUp and deleted with all its contents in TearDown, so nothing a test writes outlives
  // it.
  fs::path dir;
};

struct Picture {
  SDL_Surface* s;
  std::string error;
  explicit Picture(const fs::path& file) { s = readPng(file.string(), error); }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  Rgba at(int x, int y) const {
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            255};
  }
  // How many pixels of a logical rectangle satisfy `test`.
  template <class Test>
  int count(const LogicalRect& r, Test test) const {
    int n = 0;
    for (int y = static_cast<int>(kLogicalHeight - r.y - r.h); y < kLogicalHeight - r.y; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
};

// Compares channel by channel and ignores alpha; `by` = 0 asks for the exact colour.
bool close(Rgba a, Rgba b, int by) {
  return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

TEST_F(Screenshot, TheSampleSceneIsDrawnLabelsButtonsAndAll) {
  fs::path png = dir / "frontend.png";
  test::ShellOutcome r = run(play("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                                  "--screenshot " + png.string() + " --frames 30"));
  ASSERT_EQ(r.code, 0) << r.out;
  Picture pic(png);
  ASSERT_NE(pic.s, nullptr) << pic.error;
  ASSERT_EQ(pic.s->w, 1280);
  ASSERT_EQ(pic.s->h, 720);
  auto rects = layout();
  // The Russian title and the Ukrainian motto, in their colours.
  EXPECT_GT(pic.count(rects["Title"],
                      [](Rgba c) {
                        return close(c, {255, 224, 138, 255}, 30);
                      }),
            800);
  EXPECT_GT(pic.count(rects["Motto"],
                      [](Rgba c) {
                        return close(c, {200, 224, 255, 255}, 30);
                      }),
            300);
  // The plain button in its colour with its white caption on it.
  LogicalRect left = rects["Left"];
  int area = static_cast<int>(left.w * left.h);
  EXPECT_GT(pic.count(left, [](Rgba c) { return close(c, {58, 106, 154, 255}, 0); }), area / 2);
  EXPECT_GT(pic.count(left, [](Rgba c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 150);
  // The picture button shows its picture's face.
  LogicalRect jump = rects["Jump"];
  EXPECT_GT(pic.count(jump,
                      [](Rgba c) {
                        return close(c, {74, 98, 120, 255}, 0);
                      }),
            static_cast<int>(jump.w * jump.h) / 3);
  // Not a blank frame: the world behind is drawn too.
  std::set<uint32_t> colours;
  pic.count({0, 0, 1280, 720},
            [&](Rgba c) { return colours.insert(c.r << 16 | c.g << 8 | c.b).second; });
  EXPECT_GT(colours.size(), 100u);
}

// The script presses both buttons on frame 2 and never releases them, so they are still down when
// the shot is taken after 10 frames.
TEST_F(Screenshot, AnInputScriptPlaysBeforeTheShot) {
  fs::path script = dir / "hold.json";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs(R"([{"frame": 2, "press": "Left"}, {"frame": 2, "press": "Jump"}])", f);
    // Closing flushes the script to disk before the other process reads it.
    std::fclose(f);
  }
  fs::path png = dir / "held.png";
  test::ShellOutcome r =
      run(play("SDL_VIDEODRIVER=offscreen",
               "--screenshot " + png.string() + " --frames 10 --input " + script.string()));
  ASSERT_EQ(r.code, 0) << r.out;
  Picture pic(png);
  ASSERT_NE(pic.s, nullptr);
  auto rects = layout();
  // Both buttons held: their faces are darker than at rest.
  EXPECT_EQ(pic.count(rects["Left"], [](Rgba c) { return close(c, {58, 106, 154, 255}, 0); }), 0);
  // The held face is about 0.7 of the resting colour: 58 * 0.7 = 40.6, 106 * 0.7 = 74.2, 154 * 0.7
  // = 107.8. A tolerance of 1 accepts rounding either way.
  EXPECT_GT(pic.count(rects["Left"],
                      [](Rgba c) {
                        return close(c, {40, 74, 107, 255}, 1);
                      }),
            static_cast<int>(rects["Left"].w * rects["Left"].h) / 2);
  EXPECT_EQ(pic.count(rects["Jump"], [](Rgba c) { return close(c, {74, 98, 120, 255}, 0); }), 0);
}

TEST_F(Screenshot, UnderXvfbTheSamePicture) {
  if (run("command -v xvfb-run").code != 0) GTEST_SKIP() << "no xvfb-run";
  fs::path a = dir / "offscreen.png", b = dir / "xvfb.png";
  ASSERT_EQ(
      run(play("SDL_VIDEODRIVER=offscreen", "--screenshot " + a.string() + " --frames 5")).code, 0);
  // `-a` picks a free display number, so parallel runs do not collide; `env` sets the driver for
  // the game inside the wrapper.
  test::ShellOutcome r = run(
      play("xvfb-run -a env SDL_VIDEODRIVER=x11", "--screenshot " + b.string() + " --frames 5"));
  ASSERT_EQ(r.code, 0) << r.out;
  Picture pa(a), pb(b);
  ASSERT_TRUE(pa.s && pb.s);
  // The lambda gets no coordinates, so it counts its calls and relies on count() going row by row
  // over the full width: call 1283 is x = 3, y = 1.
  int differ = pa.count({0, 0, 1280, 720}, [&, i = 0](Rgba c) mutable {
    int x = i % 1280, y = i / 1280;
    ++i;
    return !(c == pb.at(x, y));
  });
  EXPECT_EQ(differ, 0);
}

TEST_F(Screenshot, InAWindowAMissingSoundDeviceIsOneLineAtMost) {
  if (run("command -v xvfb-run").code != 0) GTEST_SKIP() << "no xvfb-run";
  fs::path script = dir / "quit.json";
  std::ofstream(script) << R"([{"frame": 10, "quit": true}])";
  test::ShellOutcome r =
      run(play("xvfb-run -a env SDL_VIDEODRIVER=x11", "--input " + script.string() + " 2>&1"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
  int lines = static_cast<int>(std::count(r.out.begin(), r.out.end(), '\n'));
  EXPECT_LE(lines, 1) << r.out;  // "playing without sound: ..." where there is no device
}

TEST_F(Screenshot, WithNoDriverAskedForTheSameFileAsOffscreen) {
  // No driver named: the dummy one, with no GL stack to set up, draws it.
  fs::path a = dir / "offscreen.png", b = dir / "dummy.png";
  ASSERT_EQ(
      run(play("SDL_VIDEODRIVER=offscreen", "--screenshot " + a.string() + " --frames 5")).code, 0);
  test::ShellOutcome r =
      run(play("env -u SDL_VIDEODRIVER", "--screenshot " + b.string() + " --frames 5"));
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::string ba((std::istreambuf_iterator<char>(fa)), {}),
      bb((std::istreambuf_iterator<char>(fb)), {});
  // Two missing or empty files would compare equal, so the size is checked first.
  EXPECT_GT(ba.size(), 1000u);
  // A plain bool keeps a failure from printing both binary files.
  EXPECT_TRUE(ba == bb) << "the two PNG files differ";
}

TEST_F(Screenshot, ABrokenSceneMidGameStopsWithItsNameAndKeepsTheRecording) {
  // A data directory made for this test, so the command is written out instead of using play(),
  // which names the shipped data.
  fs::path data = dir / "data";
  fs::create_directories(data / "scenes");
  auto write = [](const fs::path& file, const char* text) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
  };
  // Start comes first and Bad second: the game begins in a working scene and meets the broken one
  // only when Go is pressed.
  write(data / "build.json", R"({"scenes":[{"name":"Start","file":"scenes/start.json"},
                                            {"name":"Bad","file":"scenes/bad.json"}]})");
  write(data / "scenes/start.json", R"({"objects":[{"name":"Go","components":[
    {"class":"Menu"},
    {"class":"Button","onPress":[{"target":"Go","call":"Menu.PlayGame"}]}]}]})");
  write(data / "scenes/bad.json",
        R"({"objects":[{"name":"X","components":[{"class":"NoSuchThing"}]}]})");
  // Frame 3 of 10: the failure comes while the game is running, with an input already recorded.
  write(dir / "go.json", R"([{"frame": 3, "press": "Go"}])");
  fs::path recording = dir / "recording.json";
  test::ShellOutcome r =
      run("SDL_VIDEODRIVER=offscreen " HORDE_BINARY " play --data " + data.string() + " --prefs " +
          (dir / "p.sqlite").string() + " --screenshot " + (dir / "x.png").string() +
          " --frames 10 --input " + (dir / "go.json").string() + " --record " + recording.string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("scenes/bad.json"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NoSuchThing"), std::string::npos) << r.out;
  std::FILE* f = std::fopen(recording.c_str(), "r");
  ASSERT_NE(f, nullptr) << "no recording";
  // Zeroed and filled to at most 511 bytes, so the text is always terminated.
  char buf[512] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buf).find("\"press\": \"Go\""), std::string::npos) << buf;
}

TEST_F(Screenshot, WithoutADisplayPlayingSaysWhatToUseInstead) {
  // Both display variables are removed in each case, so the result does not depend on the desktop
  // the tests run on.
  const char* environments[] = {
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=nosuchdriver",
  };
  for (const char* env : environments) {
    SCOPED_TRACE(env);
    test::ShellOutcome r = run(play(env, ""));
    EXPECT_NE(r.code, 0);
    // A shell reports death by a signal as 128 plus its number, 139 for a segmentation fault; a
    // lower code is an orderly exit.
    EXPECT_LT(r.code, 128) << "crashed";
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("horde sim"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--screenshot"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace horde::frontend
