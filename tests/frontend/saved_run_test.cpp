// Saving a run and replaying it: a run played in the window (headless, on
// SDL's offscreen driver) and saved replays byte for byte in `horde sim`
// and in the window; a replay seeks, pauses and speeds up; the pause
// panel's save button answers the pointer, the focus ring and its key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/play_world.h"
#include "app/sim.h"
#include "app/world_setup.h"
#include "content/state_dump.h"
#include "frontend/play_session.h"
#include "frontend/replay.h"
#include "frontend/share_button.h"
#include "support/offscreen_window.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 1;  // the game's first level

class SavedRuns : public OffscreenWindowTest {
 protected:
  PlayOptions options() const {
    PlayOptions o;
    o.world.dataDir = HORDE_SOURCE_DATA;
    o.world.scene = kLevel;
    o.screenshot = (dir / "shot.png").string();  // off screen
    o.runsDir = (dir / "runs").string();
    return o;
  }
  // A session as `horde play` makes it: a saved run given as --input starts where it started.
  std::unique_ptr<PlaySession> open(PlayOptions o) {
    std::optional<SavedRun> input = readRunInput(o.world);
    std::optional<std::vector<PrefEntry>> prefs;
    if (input && input->start) prefs = input->start->prefs;
    return std::make_unique<PlaySession>(o, playWorldSetUp(o, SqliteJournal::Wal, prefs));
  }
  // The saved run FILE replayed in the window, as `horde play --input FILE` opens it.
  void openReplay(const std::string& file) {
    s.reset();
    PlayOptions o = options();
    o.world.inputScript = file;
    s = open(o);
  }
  void tapKey(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    key(SDL_KEYDOWN, code, mod);
    key(SDL_KEYUP, code, mod);
  }
  void click(Vec2 logical) {
    Vec2 p = s->windowLetterbox().toWindow(logical);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
      SDL_PushEvent(&e);
    }
  }
  void pad(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(b);
    SDL_PushEvent(&e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      s->pump();
      s->step();
    }
  }
  std::string dump() { return dumpWorld(s->world()).dump(1); }
  std::string simDump(const std::string& script, long long frames = -1) {
    SimOptions sim;
    sim.dataDir = HORDE_SOURCE_DATA;
    sim.inputScript = script;
    sim.frames = frames;
    return runSim(sim).dump(1);
  }
  size_t savedFiles() {
    std::error_code ec;
    size_t n = 0;
    for (const auto& f : fs::directory_iterator(dir / "runs", ec)) n += f.is_regular_file();
    return n;
  }

  // A run of level 1 played with keys from a store with progress in it, paused at the end,
  // saved; returns the file and leaves the session open on its last frame.
  std::string playAndSave() {
    {
      auto store = openSqlitePrefStore((dir / "prefs.sqlite").string());
      store->writeInt("coins", 40);
      store->writeFloat("musicVolume", 0.25f);
    }
    PlayOptions o = options();
    o.prefsPath = (dir / "prefs.sqlite").string();
    o.world.seed = 5;
    s = open(o);
    key(SDL_KEYDOWN, SDL_SCANCODE_D);
    frames(40);
    tapKey(SDL_SCANCODE_SPACE);
    frames(30);
    key(SDL_KEYUP, SDL_SCANCODE_D);
    for (int i = 0; i < 12; ++i) {
      tapKey(SDL_SCANCODE_J);
      frames(8);
    }
    tapKey(SDL_SCANCODE_ESCAPE);
    frames(10);
    std::string file = s->saveRun();
    EXPECT_FALSE(file.empty());
    return file;
  }
};

TEST_F(SavedRuns, ARunSavedInTheWindowReplaysByteForByteInSimAndInTheWindow) {
  std::string file = playAndSave();
  EXPECT_EQ(fs::path(file).parent_path(), dir / "runs");
  EXPECT_EQ(fs::path(file).filename().string().rfind("Level-", 0), 0u) << file;
  const uint64_t ran = s->world().frame();
  const std::string played = dump();
  ASSERT_NE(played.find("\"coins\""), std::string::npos) << "the store is in the dump";
  s.reset();

  // Headless: the scene, seed, store and frames come from the file.
  EXPECT_TRUE(simDump(file) == played);

  // In the window, on a store of its own: the player's store is left alone.
  openReplay(file);
  ASSERT_NE(s->replay(), nullptr);
  EXPECT_TRUE(s->replay()->saved);
  EXPECT_EQ(s->replay()->end, ran);
  frames(static_cast<int>(ran));
  EXPECT_TRUE(dump() == played);
  // A saved run stands at its end.
  EXPECT_EQ(s->advance(1.0), 0);
  EXPECT_FALSE(s->replay()->playing);
  EXPECT_EQ(openSqlitePrefStore((dir / "prefs.sqlite").string())->readInt("coins"), 40);

  // A --scene or --seed of its own is refused with what the run has.
  SimOptions other;
  other.dataDir = HORDE_SOURCE_DATA;
  other.inputScript = file;
  other.scene = 2;
  other.sceneGiven = true;
  try {
    runSim(other);
    ADD_FAILURE() << "another scene was taken";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("played from scene 1"), std::string::npos) << e.what();
  }
}

TEST_F(SavedRuns, ASeekGivesTheWorldThatPlayingToTheFrameGives) {
  std::string file = playAndSave();
  openReplay(file);
  frames(150);
  for (uint64_t to : {60u, 0u, 130u, 20u}) {
    s->seek(to);
    ASSERT_EQ(s->world().frame(), to);
    EXPECT_TRUE(dump() == simDump(file, static_cast<long long>(to))) << "seek to " << to;
  }
  // The player's keys wait while the replay plays: the world is the run's.
  key(SDL_KEYDOWN, SDL_SCANCODE_A);
  frames(10);
  key(SDL_KEYUP, SDL_SCANCODE_A);
  EXPECT_TRUE(dump() == simDump(file, 30));

  // Paused, no frame runs; at 8x a pass runs eight times the frames (at most 40).
  s->setReplayPlaying(false);
  EXPECT_EQ(s->advance(0.1), 0);
  s->setReplayPlaying(true);
  s->setReplaySpeed(99);
  EXPECT_FLOAT_EQ(s->replay()->factor(), 8);
  EXPECT_EQ(s->advance(0.1), 40) << "48 frames owed, 40 the most a pass runs";
  s->setReplaySpeed(0);
  EXPECT_FLOAT_EQ(s->replay()->factor(), 0.25f);
  EXPECT_EQ(s->world().frame(), 70u);
  EXPECT_TRUE(dump() == simDump(file, 70));
}

TEST_F(SavedRuns, TheBarPlaysPausesChangesSpeedAndSeeksUnderThePointer) {
  std::string file = playAndSave();
  openReplay(file);
  const uint64_t end = s->replay()->end;
  ReplayBarLayout bar;
  click(bar.playPause.centre());
  frames(1);
  EXPECT_FALSE(s->replay()->playing);
  click(bar.faster.centre());
  click(bar.faster.centre());
  s->pump();
  EXPECT_FLOAT_EQ(s->replay()->factor(), 4);
  // The middle of the scrubber: half the run, once the pass takes the seek.
  click(bar.track.centre());
  s->pump();
  s->advance(0);
  EXPECT_EQ(s->world().frame(), scrubberFrame(bar.track.centre().x, end));
  EXPECT_NEAR(static_cast<double>(s->world().frame()), end / 2.0, 1);
  EXPECT_TRUE(dump() == simDump(file, static_cast<long long>(s->world().frame())));

  // The keys: Space plays, Left seeks a second back, - slows down, End goes to the end.
  const uint64_t before = s->world().frame();
  tapKey(SDL_SCANCODE_SPACE);
  tapKey(SDL_SCANCODE_LEFT);
  tapKey(SDL_SCANCODE_MINUS);
  s->pump();
  s->advance(0);
  EXPECT_TRUE(s->replay()->playing);
  EXPECT_FLOAT_EQ(s->replay()->factor(), 2);
  EXPECT_EQ(s->world().frame(), before - 60);
  tapKey(SDL_SCANCODE_END);
  s->pump();
  s->advance(0);
  EXPECT_EQ(s->world().frame(), end);
  EXPECT_TRUE(dump() == simDump(file));
}

TEST(ReplayBar, PartsAndTheScrubbersFrames) {
  ReplayBarLayout l;
  struct Case {
    Vec2 at;
    ReplayBarHit::Part part;
  } cases[] = {
      {l.playPause.centre(), ReplayBarHit::Part::PlayPause},
      {l.slower.centre(), ReplayBarHit::Part::Slower},
      {l.faster.centre(), ReplayBarHit::Part::Faster},
      {l.track.centre(), ReplayBarHit::Part::Track},
      {l.frameText.centre(), ReplayBarHit::Part::None},
      {{640, 300}, ReplayBarHit::Part::None},
  };
  for (const Case& c : cases) EXPECT_EQ(hitReplayBar(c.at, 600).part, c.part) << c.at.x;
  EXPECT_EQ(scrubberFrame(l.track.x - 50, 600), 0u);
  EXPECT_EQ(scrubberFrame(l.track.x + l.track.w + 50, 600), 600u);
  EXPECT_EQ(scrubberFrame(l.track.x + l.track.w / 4, 600), 150u);
}

TEST_F(SavedRuns, ThePausePanelsButtonSavesByPointerFocusRingAndKey) {
  s = open(options());
  frames(5);
  EXPECT_FALSE(shareButtonRect(s->world(), WorldView::of(s->world())));
  tapKey(SDL_SCANCODE_F9);  // in play too
  frames(1);
  EXPECT_EQ(savedFiles(), 1u);
  tapKey(SDL_SCANCODE_ESCAPE);
  frames(3);
  std::optional<LogicalRect> button = shareButtonRect(s->world(), WorldView::of(s->world()));
  ASSERT_TRUE(button) << "the pause panel shows it";
  click(button->centre());
  frames(1);
  EXPECT_EQ(savedFiles(), 2u);
  // Tab through the panel's buttons to it; Enter presses it; Up leaves it.
  for (int i = 0; i < 8 && !s->shareButtonFocused(); ++i) {
    tapKey(SDL_SCANCODE_TAB);
    s->pump();
  }
  ASSERT_TRUE(s->shareButtonFocused());
  tapKey(SDL_SCANCODE_RETURN);
  frames(1);
  EXPECT_EQ(savedFiles(), 3u);
  tapKey(SDL_SCANCODE_UP);
  s->pump();
  EXPECT_FALSE(s->shareButtonFocused());
  EXPECT_TRUE(s->world().findByPath("PausePanel")->activeInHierarchy()) << "still paused";
  // The pad's d-pad down past the lowest button reaches it; A presses it.
  for (int i = 0; i < 6 && !s->shareButtonFocused(); ++i) {
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    s->pump();
  }
  ASSERT_TRUE(s->shareButtonFocused());
  pad(SDL_CONTROLLER_BUTTON_A, true);
  pad(SDL_CONTROLLER_BUTTON_A, false);
  frames(1);
  EXPECT_EQ(savedFiles(), 4u);
  // Saved runs hold nothing of the button: the world heard no press of it.
  EXPECT_EQ(dump().find("F9"), std::string::npos);
}

}  // namespace
}  // namespace horde::frontend
