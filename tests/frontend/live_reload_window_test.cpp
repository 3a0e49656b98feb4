// `horde play --watch` in the window (SDL's offscreen driver), on a copy of
// the data folder: a picture rewritten on disk is drawn anew while the world
// goes on, and a scene that no longer reads is shown over the bottom of the
// screen until it reads again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/play_world.h"
#include "frontend/play_session.h"
#include "support/offscreen_window.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

class WatchedWindow : public OffscreenWindowTest {
 protected:
  void SetUp() override {
    OffscreenWindowTest::SetUp();
    fs::copy(HORDE_SOURCE_DATA, dir / "data", fs::copy_options::recursive);
    options.world.dataDir = dir / "data";
    options.world.orderFile = "samples/frontend.order.json";
    options.prefsPath = ":memory:";
    options.screenshot = (dir / "shot.png").string();  // off screen
    options.watch = true;
    s = std::make_unique<PlaySession>(options, playWorldSetUp(options, SqliteJournal::Wal));
  }
  World& w() { return s->world(); }
  std::string read(const std::string& file) {
    std::ifstream in(dir / "data" / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir / "data" / file, std::ios::binary) << text;
  }
  // Frames and reloads, as the window's loop runs them, until `done` (at most two seconds).
  template <class Done>
  bool runUntil(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      s->reloadChanged();
      s->pump();
      s->step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Pixels of the last frame in a logical rectangle that `test` accepts.
  template <class Test>
  int pixels(const LogicalRect& r, Test test) {
    s->render();
    return drawnPixels(r, test);
  }
  int blueOnTheCrate() {
    Vec2 c = WorldView::of(w()).toLogical(w().findByName("Crate")->position().xy());
    return pixels({c.x - 20, c.y - 20, 40, 40}, [](Uint32 p) {
      Uint32 r = (p >> 16) & 255, b = p & 255;
      return b > r + 80;
    });
  }
  int redAlongTheBottom() {
    return pixels({0, 0, kLogicalWidth, 40}, [](Uint32 p) {
      Uint32 r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r > 90 && r < 160 && g < 50 && b < 60;
    });
  }

  PlayOptions options;
};

TEST_F(WatchedWindow, APictureIsSwappedInWhileTheWorldGoesOn) {
  ASSERT_NE(s->liveReload(), nullptr);
  runUntil([] { return false; });  // settle: nothing has changed
  World* world = &w();
  uint64_t frame = w().frame();
  EXPECT_EQ(blueOnTheCrate(), 0);
  std::string crate = read("sprites/crate.txt");
  std::string blue = crate;
  for (const char* wood : {"#b07a3a", "#8a5a26", "#d8a060"})
    blue.replace(blue.find(wood), 7, "#2040ff");
  write("sprites/crate.txt", blue);
  EXPECT_TRUE(runUntil([&] { return blueOnTheCrate() > 400; }));
  EXPECT_EQ(&w(), world) << "the same world";
  EXPECT_GT(w().frame(), frame);
  EXPECT_TRUE(s->liveReload()->problems().empty());
}

TEST_F(WatchedWindow, ASceneThatNoLongerReadsIsShownUntilItReadsAgain) {
  const std::string scene = "scenes/samples/frontend.json";
  std::string good = read(scene);
  World* world = &w();
  EXPECT_EQ(redAlongTheBottom(), 0);
  std::string broken = good;
  broken.replace(broken.find("\"class\": \"Body\""), 15, "\"class\": \"Bodyy\"");
  write(scene, broken);
  ASSERT_TRUE(runUntil([&] { return !s->liveReload()->problems().empty(); }));
  EXPECT_NE(s->liveReload()->problems()[0].find("unknown class \"Bodyy\""), std::string::npos);
  EXPECT_GT(redAlongTheBottom(), 10000) << "the problem's panel";
  EXPECT_EQ(&w(), world);
  EXPECT_NE(w().findByName("Crate"), nullptr) << "the last good scene plays on";

  write(scene, good);
  ASSERT_TRUE(runUntil([&] { return s->liveReload()->problems().empty(); }));
  EXPECT_EQ(redAlongTheBottom(), 0);
  EXPECT_NE(w().findByName("Crate"), nullptr);
}

}  // namespace
}  // namespace horde::frontend
