// Volumes: the settings screen's first and later runs, applying and storing
// the sliders, the level's stored volumes, muting in the background, and the
// button sounds.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// The settings screen: two sliders that apply as they move, a save button,
// a music source and two effect sources.
const char* kSettings = R"({"name":"Menu","objects":[
  {"name":"Music","components":[{"class":"AudioSource","music":true,"volume":1}]},
  {"name":"Fx1","components":[{"class":"AudioSource","volume":1}]},
  {"name":"Fx2","components":[{"class":"AudioSource","volume":1}]},
  {"name":"Settings","components":[{"class":"SoundManager","musicSlider":"MusicSlider",
      "soundEffectsSlider":"EffectsSlider","musicAudio":"Music","soundEffectsAudio":["Fx1","Fx2"]}]},
  {"name":"MusicSlider","components":[{"class":"Slider","value":1}]},
  {"name":"EffectsSlider","components":[{"class":"Slider","value":1}]}]})";

float volume(TestWorld& t, const char* source) { return t.get<AudioSource>(source).volume; }
float slider(TestWorld& t, const char* name) { return t.get<Slider>(name).value; }

// The sliders and sources all start at 1 in the scene, so 0.25 and 0.75 can only come from the
// defaults, and a source still at 1 was not touched.
TEST(SoundManager, FirstRunShowsAndStoresTheDefaultsButLeavesTheSources) {
  TestWorld t({kSettings});
  t.start();
  t.frame();
  EXPECT_EQ(slider(t, "MusicSlider"), 0.25f);
  EXPECT_EQ(slider(t, "EffectsSlider"), 0.75f);
  EXPECT_EQ(t.prefs().readInt("FirstPlay"), -1);
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.25f);
  EXPECT_EQ(t.prefs().readFloat("SoundEffectsPref"), 0.75f);
  EXPECT_EQ(volume(t, "Music"), 1.0f) << "only UpdateSound changes the sources";
}

// Both -1 and 7 count as a later run, so the marker need not be the -1 that a first run writes.
// The stored music volume 0 must be shown as 0 and not be taken for a missing value and replaced
// by 0.25.
TEST(SoundManager, LaterRunsShowWhatIsStoredAndWriteNothing) {
  struct Case {
    int32_t firstPlay;
    float music, effects;
  };
  for (Case c : {Case{-1, 0.0f, 0.6f}, Case{7, 1.0f, 0.1f}}) {
    SCOPED_TRACE(c.firstPlay);
    TestWorld t({kSettings});
    t.prefs().writeInt("FirstPlay", c.firstPlay);
    t.prefs().writeFloat("MusicPref", c.music);
    t.prefs().writeFloat("SoundEffectsPref", c.effects);
    t.start();
    t.frame();
    EXPECT_EQ(slider(t, "MusicSlider"), c.music);
    EXPECT_EQ(slider(t, "EffectsSlider"), c.effects);
    EXPECT_EQ(t.prefs().readInt("FirstPlay"), c.firstPlay);
    // The three entries are the ones written above, so a fourth would mean that the screen stored
    // something by itself.
    EXPECT_EQ(t.prefs().entries().size(), 3u);
  }
}

// Clearing removes the FirstPlay marker along with the volumes, so the next start is a first run
// again and stores 0.25, not the earlier 0.5.
TEST(SoundManager, AClearedStoreGetsTheDefaultsAgain) {
  TestWorld t({kSettings});
  t.prefs().writeInt("FirstPlay", -1);
  t.prefs().writeFloat("MusicPref", 0.5f);
  t.prefs().clearAll();
  t.start();
  t.frame();
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.25f);
  EXPECT_EQ(t.prefs().readInt("FirstPlay"), -1);
}

// The two sliders get different values so that a mix-up between music and effects would show, and
// both effect sources must follow the one effects slider.
TEST(SoundManager, UpdateSoundAppliesTheSlidersToEverySource) {
  TestWorld t({kSettings});
  t.start();
  t.frame();
  t.get<Slider>("MusicSlider").setValue(0.3f);
  t.get<Slider>("EffectsSlider").setValue(0.9f);
  t.call("Settings", "SoundManager.UpdateSound");
  t.frame();
  EXPECT_EQ(volume(t, "Music"), 0.3f);
  EXPECT_EQ(volume(t, "Fx1"), 0.9f);
  EXPECT_EQ(volume(t, "Fx2"), 0.9f);
  // 0.25 is what the first run stored when the scene started; the slider is at 0.3 by now.
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.25f) << "moving and applying stores nothing";
}

TEST(SoundManager, LosingTheFocusStoresTheSlidersGainingItDoesNot) {
  TestWorld t({kSettings});
  t.start();
  t.frame();
  t.get<Slider>("MusicSlider").setValue(0.4f);
  t.get<Slider>("EffectsSlider").setValue(0.2f);
  // Gaining the focus has to be tried first: once a loss has stored 0.4, a wrong write on gain
  // would store the same number and go unnoticed.
  t.world().notifyFocus(true);
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.25f);
  t.world().notifyFocus(false);
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.4f);
  EXPECT_EQ(t.prefs().readFloat("SoundEffectsPref"), 0.2f);
}

// The scene names no music slider and no music source, and its effects list begins with null. The
// null entry must be passed over without ending the loop, so that FxSource behind it still gets
// its volume.
TEST(SoundManager, MissingSlidersAndSourcesSkipOnlyTheirOwnStep) {
  TestWorld t({R"({"objects":[
    {"name":"Settings","components":[{"class":"SoundManager","soundEffectsSlider":"Fx",
        "soundEffectsAudio":[null,"FxSource"]}]},
    {"name":"Fx","components":[{"class":"Slider","value":0.5}]},
    {"name":"FxSource","components":[{"class":"AudioSource"}]}]})"});
  t.start();
  t.frame();
  // Set after the first frame, because the first run moves the slider from the scene's 0.5 to the
  // default and would overwrite an earlier value.
  t.get<Slider>("Fx").setValue(0.6f);
  t.callNow("Settings", "SoundManager.UpdateSound");
  // Saving skips the music value but must still go on to the effects: MusicPref keeps the first
  // run's 0.25 while SoundEffectsPref changes to 0.6.
  t.callNow("Settings", "SoundManager.SaveSoundSettings");
  EXPECT_EQ(t.get<AudioSource>("FxSource").volume, 0.6f);
  EXPECT_EQ(t.prefs().readFloat("MusicPref"), 0.25f) << "no music slider: the default stays";
  EXPECT_EQ(t.prefs().readFloat("SoundEffectsPref"), 0.6f);
}

const char* kLevel = R"({"name":"Level","objects":[
  {"name":"Music","components":[{"class":"AudioSource","music":true}]},
  {"name":"Shot","components":[{"class":"AudioSource"}]},
  {"name":"Volumes","components":[{"class":"LevelSave","musicAudio":"Music",
      "soundEffectsAudio":["Shot"]}]}]})";

// With nothing stored both volumes become 0, not the 0.25 and 0.75 that SoundManager would write
// on its first run. The check comes straight after the start, with no frame run, so LevelSave has
// to act while the scene starts.
TEST(LevelSave, ALevelBeforeAnySettingsScreenIsSilent) {
  TestWorld t({kLevel});
  t.start();
  EXPECT_EQ(volume(t, "Music"), 0.0f);
  EXPECT_EQ(volume(t, "Shot"), 0.0f);
}

// Goes the whole way from slider to store to level: the settings scene saves, then scene 1 loads
// and LevelSave reads the values back. 0.5 and 0.125 differ from the first-run defaults, so
// leftovers of those would be noticed.
TEST(LevelSave, AppliesTheStoredVolumesWhenTheLevelStarts) {
  TestWorld t({kSettings, kLevel});
  t.start(0);
  t.frame();
  t.get<Slider>("MusicSlider").setValue(0.5f);
  t.get<Slider>("EffectsSlider").setValue(0.125f);
  t.call("Settings", "SoundManager.SaveSoundSettings");
  t.frame();
  // The load is only requested here; the frame that follows brings the level in, and reading its
  // sources before that would be too early.
  t.world().scenes().loadIndex(1);
  t.frame();
  EXPECT_EQ(volume(t, "Music"), 0.5f);
  EXPECT_EQ(volume(t, "Shot"), 0.125f);
}

// A scene without the effects list must still get its music volume. "Other" is an audio source
// that LevelSave does not name, so it keeps its 0.7.
TEST(LevelSave, WithNoEffectSourcesOnlyTheMusicIsSet) {
  TestWorld t({R"({"objects":[
    {"name":"Music","components":[{"class":"AudioSource"}]},
    {"name":"Other","components":[{"class":"AudioSource","volume":0.7}]},
    {"name":"Volumes","components":[{"class":"LevelSave","musicAudio":"Music"}]}]})"});
  t.prefs().writeFloat("MusicPref", 0.3f);
  t.start();
  EXPECT_EQ(volume(t, "Music"), 0.3f);
  EXPECT_EQ(volume(t, "Other"), 0.7f);
}

TEST(WebApp, BackgroundPausesAndMutesTheListenerAndTheLatestNoticeWins) {
  TestWorld t({R"({"objects":[{"name":"App","components":[{"class":"WebApp"},
                  {"class":"AudioSource","volume":0.6}]}]})"});
  t.start();
  t.frame();
  struct Step {
    bool focusNotice;  // else a pause notice
    bool value;
    float volume;
    bool paused;
  };
  // The third and fourth steps hold the point of the test: a pause notice mutes, and then a focus
  // notice alone brings the sound back although no resume came in between. The last step shows
  // that a resume arriving after that changes nothing.
  const Step steps[] = {
      {true, false, 0, true}, {true, true, 1, false},   {false, true, 0, true},
      {true, true, 1, false}, {false, false, 1, false},
  };
  for (const Step& s : steps) {
    if (s.focusNotice)
      t.world().notifyFocus(s.value);
    else
      t.world().notifyPause(s.value);
    EXPECT_EQ(t.world().listener().volume, s.volume);
    EXPECT_EQ(t.world().listener().paused, s.paused);
  }
  // Muting goes through the listener, so the source keeps its own volume and needs no restoring
  // afterwards.
  EXPECT_EQ(t.get<AudioSource>("App").volume, 0.6f);
}

// The source carries the clip "theme", so finding "hover" and "click" in the log shows that the
// button's own clips are played and not the one set on the source.
TEST(SoundButton, PlaysItsHoverAndClickSoundsOnceOnItsSource) {
  TestWorld t({R"({"objects":[
    {"name":"Fx","components":[{"class":"AudioSource","clip":"theme"}]},
    {"name":"Play","components":[{"class":"SoundButton","myFx":"Fx","hoverFx":"hover",
        "clickFx":"click"},{"class":"VolumeManager"},
      {"class":"Button","onHover":[{"target":"Play","call":"SoundButton.HoverSound"}],
        "onPress":[{"target":"Play","call":"SoundButton.ClickSound"}]}]},
    {"name":"Mute","components":[{"class":"SoundButton"}]}]})"});
  t.start();
  InputEvent hover;
  hover.type = InputEvent::Type::Hover;
  hover.target = "Play";
  hover.value = 1;
  t.world().input().queue(hover);
  t.frame();
  // Pressed only after the hover's frame has run, which fixes the order of the two log entries
  // checked below.
  t.press("Play");
  t.frame();
  t.callNow("Mute", "SoundButton.ClickSound");  // no source: nothing
  const auto& sounds = t.world().log().sounds;
  // Stops the test on a wrong count, as the lines below index both entries. A count of 2 also
  // shows that the "Mute" button, which has no source, logged nothing.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].clip, "hover");
  EXPECT_EQ(sounds[1].clip, "click");
  // The sound is logged under the object that holds the source, not under "Play", the button that
  // was pressed.
  EXPECT_EQ(sounds[1].object, "Fx");
  EXPECT_TRUE(sounds[1].layered);
}

}  // namespace
}  // namespace horde::test
