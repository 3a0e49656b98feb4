// `horde play --watch` without a window: the world set up as the window sets
// it up, stepped frame by frame as the window steps it, and the reload the
// window runs between frames, with files rewritten on disk in between.
#include "content/live_reload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/play_world.h"
#include "app/sim.h"
#include "app_fixture.h"
#include "content/state_dump.h"

namespace horde::test {
namespace {

constexpr float kFrame = static_cast<float>(1.0 / 60);

std::string yard(float crateX, const std::string& include = "templates/marker.json") {
  return R"({"name": "Yard", "gravity": [0, -9.81], "include": [")" + include + R"("],
  "objects": [
    {"name": "Ground", "position": [0, -4], "components": [{"class": "BoxCollider", "size": [40, 2]}]},
    {"name": "Tune", "components": [{"class": "AudioSource", "clip": "tune", "music": true,
                                     "loop": true, "playOnCreate": true}]},
    {"name": "Crate", "position": [)" +
         std::to_string(crateX) + R"(, 3],
     "components": [{"class": "Body", "mass": 2}, {"class": "BoxCollider", "size": [1, 1]}]}
  ]})";
}

const char* kPicture = "palette\n. transparent\ny #ffe27a\npixels\n.yy.\nyyyy\n";

// The host: a data folder of its own, the world the window would make of it,
// and the reload between frames.
class LiveReloadHost : public ::testing::TestWithParam<FileWatch::Mode> {
 protected:
  void SetUp() override {
    data.write("data/build.json", R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"},
                                                 {"name": "Other", "file": "scenes/other.json"}]})");
    data.write("data/scenes/yard.json", yard(0));
    data.write("data/scenes/other.json", R"({"objects": [{"name": "Elsewhere"}]})");
    data.write("data/templates/marker.json", R"({"objects": [{"name": "Marker"}]})");
    data.write("data/sprites/dot.txt", kPicture);
    data.write("data/sounds/tune.json", R"({"wave": "square", "beat": 0.1, "notes": "A4 E5"})");
    data.write("script.json", R"([{"frame": 3, "key": "Space"}, {"frame": 90, "key": "Space"}])");
  }
  void open(bool withScript) {
    options.world.dataDir = data.root / "data";
    options.prefsPath = ":memory:";
    options.watch = true;
    if (withScript) options.world.inputScript = (data.root / "script.json").string();
    run = playWorldSetUp(options, SqliteJournal::Wal)();
    if (withScript) script.emplace(readInputScript(options.world.inputScript));
    run.world->start(options.world.scene);
    reload = std::make_unique<LiveReload>(run, options.world, kFrame, GetParam(),
                                          std::chrono::milliseconds(0));
  }
  World& world() { return *run.world; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (script) script->queueFrame(world().frame() + 1, world().input());
      world().runFrame(kFrame);
    }
  }
  // Polls as the window does each pass, until something came of it (or `wait` passed).
  LiveReload::Update reloaded(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
    auto until = std::chrono::steady_clock::now() + wait;
    LiveReload::Update u;
    while (!(u = reload->poll(run, script)).any() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return u;
  }
  // The file rewritten with its time moved on, so that a poller sees it whatever the clock's grain.
  void rewrite(const std::string& file, const std::string& text) {
    data.write(file, text);
    auto at = fs::last_write_time(data.root / file);
    fs::last_write_time(data.root / file, at + std::chrono::seconds(++bumps));
  }
  float crateX() { return world().findByName("Crate")->position().x; }

  DataDir data;
  PlayOptions options;
  RunWorld run;
  std::optional<ScriptPlayer> script;
  std::unique_ptr<LiveReload> reload;
  int bumps = 0;
};

TEST_P(LiveReloadHost, ASceneChangeReplaysTheScriptToTheFrameTheRunWasAt) {
  open(true);
  frames(40);
  World* before = &world();
  rewrite("data/scenes/yard.json", yard(2.5f));
  LiveReload::Update u = reloaded();
  ASSERT_TRUE(u.world);
  EXPECT_NE(&world(), before);
  EXPECT_EQ(world().frame(), 40u);
  EXPECT_FLOAT_EQ(crateX(), 2.5f);
  EXPECT_TRUE(reload->problems().empty());
  // The replay ran without sound; the music it started is told to the host.
  ASSERT_EQ(u.sounding.size(), 1u);
  EXPECT_EQ(&u.sounding[0].first->object(), world().findByName("Tune"));
  EXPECT_EQ(u.sounding[0].second.name, "tune");
  // Byte for byte the world `horde sim` makes of the new files and the script at that frame.
  SimOptions sim;
  sim.dataDir = options.world.dataDir;
  sim.inputScript = options.world.inputScript;
  sim.frames = 40;
  EXPECT_EQ(dumpWorld(world()).dump(), runSim(sim).dump());
  // And the script goes on from there: the same world as the sim's 60 frames later.
  frames(60);
  sim.frames = 100;
  EXPECT_EQ(dumpWorld(world()).dump(), runSim(sim).dump());
}

TEST_P(LiveReloadHost, ABrokenFileKeepsTheLastGoodSceneAndShowsCheckWordsUntilItReads) {
  open(true);
  frames(20);
  World* before = &world();
  rewrite("data/templates/marker.json", R"({"objects": [{"name": "Marker",)");
  LiveReload::Update u = reloaded();
  EXPECT_TRUE(u.problems);
  EXPECT_FALSE(u.world);
  ASSERT_EQ(reload->problems().size(), 1u);
  const std::string problem = reload->problems()[0];
  EXPECT_EQ(problem.rfind("error: scene 0 (Yard): ", 0), 0u) << problem;
  EXPECT_NE(problem.find("marker.json:1:"), std::string::npos) << problem;
  // The words `horde check` prints for the same file.
  Outcome check = cli({"check", "--data", options.world.dataDir.string()});
  EXPECT_NE(check.err.find(problem), std::string::npos) << check.err;

  frames(10);  // the last good scene plays on
  EXPECT_EQ(&world(), before);
  EXPECT_EQ(world().frame(), 30u);
  EXPECT_NE(world().findByName("Marker"), nullptr);
  EXPECT_FALSE(reload->poll(run, script).any()) << "nothing new: the problem stands, no rebuild";
  EXPECT_FALSE(reload->problems().empty());

  rewrite("data/templates/marker.json", R"({"objects": [{"name": "Marker2"}]})");
  u = reloaded();
  EXPECT_TRUE(u.world);
  EXPECT_TRUE(u.problems);
  EXPECT_TRUE(reload->problems().empty());
  EXPECT_EQ(world().frame(), 30u);
  EXPECT_NE(world().findByName("Marker2"), nullptr);
  EXPECT_EQ(world().findByName("Marker"), nullptr);
}

TEST_P(LiveReloadHost, WithoutAScriptTheRunningSceneLoadsAgainInTheSameWorld) {
  open(false);
  frames(30);
  World* before = &world();
  rewrite("data/templates/marker.json", R"({"objects": [{"name": "Marker2"}]})");
  LiveReload::Update u = reloaded();
  EXPECT_TRUE(u.scene);
  EXPECT_FALSE(u.world);
  frames(1);  // the load takes effect at the end of the frame
  EXPECT_EQ(&world(), before);
  EXPECT_EQ(world().frame(), 31u);
  EXPECT_NE(world().findByName("Marker2"), nullptr);
  EXPECT_EQ(world().findByName("Marker"), nullptr);
  EXPECT_FLOAT_EQ(crateX(), 0) << "the scene starts again: the crate is back where it was placed";
}

TEST_P(LiveReloadHost, PicturesAreCheckedAndAnotherScenesFileRebuildsNothing) {
  open(true);
  frames(5);
  World* before = &world();
  rewrite("data/scenes/other.json", R"({"objects": [{"name": "Elsewhere2"}]})");
  LiveReload::Update u = reloaded(std::chrono::milliseconds(500));
  EXPECT_FALSE(u.world || u.scene);
  EXPECT_EQ(&world(), before);

  rewrite("data/sprites/dot.txt", "palette\n. transparent\npixels\n.q.\n");
  u = reloaded();
  EXPECT_FALSE(u.pictures);
  ASSERT_EQ(reload->problems().size(), 1u);
  EXPECT_EQ(reload->problems()[0].rfind("error: sprites/dot.txt:", 0), 0u) << reload->problems()[0];
  EXPECT_EQ(&world(), before) << "a picture is not the world's";

  rewrite("data/sprites/dot.txt", kPicture);
  u = reloaded();
  EXPECT_TRUE(u.pictures);
  EXPECT_TRUE(reload->problems().empty());
}

INSTANTIATE_TEST_SUITE_P(Watches, LiveReloadHost,
                         ::testing::Values(FileWatch::Mode::Best, FileWatch::Mode::Polling),
                         [](const auto& info) {
                           return info.param == FileWatch::Mode::Best ? "Inotify" : "Polling";
                         });

}  // namespace
}  // namespace horde::test
