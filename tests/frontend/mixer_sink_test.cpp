// Sound through SDL2_mixer on SDL's dummy audio device: each source's own
// channel and volume, restarts and layered one-shots, the listener's volume
// and pause over everything, music on the mixer's music stream.
#include "frontend/mixer_sink.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/json_file.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
    // The long music clip plays on plain sources too, so nothing ends mid-test.
    t.start();
    sink = std::make_unique<MixerSink>(bank);
    t.world().setAudioSink(sink.get());
  }
  void TearDown() override {
    t.world().setAudioSink(nullptr);
    sink.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioSource& source(const char* name) { return t.get<AudioSource>(name); }
  static int expected(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
  }

  TestWorld t{{R"({"objects":[
    {"name":"Gun","components":[{"class":"AudioSource","clip":"music","volume":0.5}]},
    {"name":"Menu","components":[{"class":"AudioSource","volume":0.75}]},
    {"name":"Tune","components":[{"class":"AudioSource","clip":"music","music":true,"volume":0.25}]},
    {"name":"Hum","components":[{"class":"AudioSource","clip":"music","loop":true}]}
  ]})"}};
  SoundBank bank{std::filesystem::path(HORDE_SOURCE_DATA) / "sounds"};
  std::unique_ptr<MixerSink> sink;
};

TEST_F(Mixer, PlayRestartsTheSourcesOwnChannelAndPlayOnceLayers) {
  AudioSource& gun = source("Gun");
  gun.play();
  std::vector<int> own = sink->channelsOf(gun);
  ASSERT_EQ(own.size(), 1u);
  gun.play();  // a restart, not a second sound
  EXPECT_EQ(sink->channelsOf(gun), own);
  gun.playOnce(SoundClip{"music"});
  gun.playOnce(SoundClip{"music"});
  std::vector<int> all = sink->channelsOf(gun);
  EXPECT_EQ(all.size(), 3u);
  for (int ch : all) EXPECT_EQ(Mix_Volume(ch, -1), expected(0.5f));
  // Another source has channels of its own.
  source("Menu").playOnce(SoundClip{"music"});
  ASSERT_EQ(sink->channelsOf(source("Menu")).size(), 1u);
  EXPECT_EQ(Mix_Volume(sink->channelsOf(source("Menu"))[0], -1), expected(0.75f));
  gun.stop();
  EXPECT_TRUE(sink->channelsOf(gun).empty());
  EXPECT_EQ(sink->channelsOf(source("Menu")).size(), 1u);
}

TEST_F(Mixer, VolumesAreTheSourcesTimesTheListeners) {
  AudioSource& gun = source("Gun");
  AudioSource& tune = source("Tune");
  gun.play();
  gun.playOnce(SoundClip{"music"});
  tune.play();
  EXPECT_TRUE(sink->playingMusicOf(tune));
  EXPECT_TRUE(sink->channelsOf(tune).empty());  // music has its own stream
  EXPECT_EQ(Mix_VolumeMusic(-1), expected(0.25f));
  gun.setVolume(0.25f);
  for (int ch : sink->channelsOf(gun)) EXPECT_EQ(Mix_Volume(ch, -1), expected(0.25f));
  t.world().setListener(0.5f, false);
  for (int ch : sink->channelsOf(gun)) EXPECT_EQ(Mix_Volume(ch, -1), expected(0.125f));
  EXPECT_EQ(Mix_VolumeMusic(-1), expected(0.125f));
  tune.setVolume(1);
  EXPECT_EQ(Mix_VolumeMusic(-1), expected(0.5f));
}

TEST_F(Mixer, TheListenersPauseHoldsEverySoundAndSoundsStartedDuringIt) {
  AudioSource& gun = source("Gun");
  gun.play();
  source("Tune").play();
  t.world().setListener(0, true);
  for (int ch : sink->channelsOf(gun)) EXPECT_TRUE(Mix_Paused(ch));
  EXPECT_TRUE(Mix_PausedMusic());
  gun.playOnce(SoundClip{"music"});
  for (int ch : sink->channelsOf(gun)) EXPECT_TRUE(Mix_Paused(ch));
  t.world().setListener(1, false);
  for (int ch : sink->channelsOf(gun)) EXPECT_FALSE(Mix_Paused(ch));
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_EQ(sink->channelsOf(gun).size(), 2u);
}

TEST_F(Mixer, AGoneSourceStopsItsOwnClipOneShotsRingOut) {
  AudioSource& gun = source("Gun");
  gun.play();
  gun.playOnce(SoundClip{"music"});
  std::vector<int> channels = sink->channelsOf(gun);
  ASSERT_EQ(channels.size(), 2u);
  t.world().destroy(t.object("Gun"));
  t.frame();
  int still = 0;
  for (int ch : channels) still += Mix_Playing(ch);
  EXPECT_EQ(still, 1);
  // An unknown clip plays nothing and breaks nothing.
  source("Menu").playOnce(SoundClip{"no_such_sound"});
  EXPECT_TRUE(sink->channelsOf(source("Menu")).empty());
}

// A device that does not sound yet (a browser before the player's first
// gesture): one-shots asked for then are dropped, or they would all start
// together when it does; music and loops start, and once it sounds
// everything plays again.
// Recipes edited under --watch: a new bank takes over; the looping clip and
// the music sound on from it, one-shots sounding are cut.
TEST_F(Mixer, ANewBankTakesOverLoopsAndMusicGoOnOneShotsStop) {
  source("Hum").play();
  source("Tune").play();
  source("Gun").playOnce(SoundClip{"music"});
  ASSERT_EQ(sink->channelsOf(source("Hum")).size(), 1u);
  ASSERT_EQ(sink->channelsOf(source("Gun")).size(), 1u);
  SoundBank edited{std::filesystem::path(HORDE_SOURCE_DATA) / "sounds"};
  sink->useBank(edited);
  EXPECT_EQ(sink->channelsOf(source("Hum")).size(), 1u);
  EXPECT_TRUE(sink->playingMusicOf(source("Tune")));
  EXPECT_TRUE(sink->channelsOf(source("Gun")).empty());
  // The old bank may go: every sound now comes from the new one.
  source("Gun").play();
  EXPECT_EQ(sink->channelsOf(source("Gun")).size(), 1u);
  t.world().setAudioSink(nullptr);
  sink.reset();  // before `edited`
}

TEST_F(Mixer, OneShotsAskedForWhileTheDeviceIsSilentAreDropped) {
  bool running = false;
  sink->deviceRunning = [&] { return running; };
  AudioSource& gun = source("Gun");
  gun.play();
  gun.playOnce(SoundClip{"music"});
  sink->playFeedback("music", 1);
  EXPECT_TRUE(sink->channelsOf(gun).empty());
  EXPECT_EQ(sink->effectsPlaying(), 0);
  EXPECT_EQ(sink->droppedWhileSilent(), 3);
  source("Tune").play();
  source("Hum").play();
  EXPECT_TRUE(sink->playingMusicOf(source("Tune")));
  EXPECT_EQ(sink->channelsOf(source("Hum")).size(), 1u);
  running = true;
  gun.playOnce(SoundClip{"music"});
  EXPECT_EQ(sink->channelsOf(gun).size(), 1u);
  EXPECT_EQ(sink->effectsPlaying(), 2);
  EXPECT_EQ(sink->droppedWhileSilent(), 3);
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// A launch as the window runs it: the scene starts and its first frame
// runs with the mixer held, so the stored music volume (0, muted) set by
// SoundManager in that frame is the first one the music plays at.
TEST(MixerLaunch, StoredVolumesApplyBeforeTheMusicIsHeard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
  test::TestWorld t{{R"({"objects":[
    {"name":"Music","components":[{"class":"AudioSource","clip":"music","music":true,"loop":true,"playOnCreate":true}]},
    {"name":"Audio","components":[{"class":"SoundManager","musicSlider":"Slider","musicAudio":"Music"}]},
    {"name":"Slider","components":[{"class":"Slider","value":0.5,
      "onChange":[{"target":"Audio","call":"SoundManager.UpdateSound"}]}]}
  ]})"}};
  t.prefs().writeInt("FirstPlay", -1);
  t.prefs().writeFloat("MusicPref", 0);
  SoundBank bank{std::filesystem::path(HORDE_SOURCE_DATA) / "sounds"};
  {
    MixerSink sink(bank);
    t.world().setAudioSink(&sink);
    sink.hold();
    t.start();
    EXPECT_FALSE(Mix_PlayingMusic());  // created at volume 1, but not heard
    sink.hold();
    t.frame();
    EXPECT_FALSE(Mix_PlayingMusic());
    sink.release();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    // A restart and a stop while held: only what stands at the release sounds.
    AudioSource& music = t.get<AudioSource>("Music");
    sink.hold();
    music.stop();
    music.play();
    music.play();
    music.stop();
    EXPECT_EQ(sink.waiting(), 0u);
    sink.release();
    EXPECT_FALSE(Mix_PlayingMusic());
    t.world().setAudioSink(nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The window opens the device once its first frame is shown, after the
// scene started: what the scene started waits, and the listener's volume
// and pause set meanwhile hold for it once it sounds.
TEST(MixerLaunch, ASinkOpenedLaterPlaysWhatWaitedAsTheListenerLeftIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
  test::TestWorld t{{R"({"objects":[
    {"name":"Music","components":[{"class":"AudioSource","clip":"music","music":true,"loop":true,"playOnCreate":true}]},
    {"name":"Hum","components":[{"class":"AudioSource","clip":"music","loop":true,"playOnCreate":true}]}
  ]})"}};
  SoundBank bank{std::filesystem::path(HORDE_SOURCE_DATA) / "sounds"};
  {
    MixerSink sink(bank, true);
    t.world().setAudioSink(&sink);
    sink.hold();
    t.start();
    sink.listenerChanged(0.5f, true);
    EXPECT_EQ(sink.waiting(), 2u);
    EXPECT_TRUE(sink.channelsOf(t.get<AudioSource>("Hum")).empty());
    ASSERT_TRUE(sink.open()) << sink.failure();
    EXPECT_TRUE(sink.open()) << "opened once";
    sink.release();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    std::vector<int> hum = sink.channelsOf(t.get<AudioSource>("Hum"));
    ASSERT_EQ(hum.size(), 1u);
    EXPECT_TRUE(Mix_Paused(hum[0]));
    t.world().setAudioSink(nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A broken recipe is reported with its file and place once rendering gets
// to it, in the background or on demand; the good ones still play.
// A broken recipe once ended a session at whatever frame the background
// renderer reached it; every recipe is read when the bank is made.
TEST(SoundBankRendering, RefusesABrokenRecipeAtStartAndRendersOnDemandOrInTheBackground) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("horde-sounds-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "good.json") << R"({"notes": [{"freq": 440, "duration": 0.05}]})";
  std::ofstream(dir / "bad.json") << R"({"notes": [{"freq": "H9"}]})";
  for (bool background : {false, true}) {
    try {
      SoundBank bank(dir, background);
      ADD_FAILURE() << "a broken recipe was accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("sounds/bad.json: /notes/0/freq"), std::string::npos)
          << e.what();
    }
  }
  fs::remove(dir / "bad.json");
  for (bool background : {false, true}) {
    SoundBank bank(dir, background);
    ASSERT_NE(bank.wav("good"), nullptr);
    EXPECT_GT(bank.wav("good")->size(), 44u);
    EXPECT_EQ(bank.wav("none"), nullptr);
    EXPECT_EQ(bank.error(), "");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace horde::frontend
