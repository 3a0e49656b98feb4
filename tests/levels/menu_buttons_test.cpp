// Buttons of the game's own scenes that a player met doing something other
// than what they said: the settings panel's Close and the defeat screen's
// way back into the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio.h"
#include "engine/ui.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

// Scene indices, used both to start a GameLevel and to compare with active().
constexpr int kMenu = 0, kLevel = 1, kDefeat = 2;

// Takes the first source flagged as music. ADD_FAILURE does not stop the test, so -1 is returned
// as a value no slider setting here can equal.
float musicVolume(World& world) {
  for (SceneObject* o : world.objects())
    if (const AudioSource* s = o->get<AudioSource>(); s && s->music) return s->volume;
  ADD_FAILURE() << "no music source in " << world.scenes().activeName();
  return -1;
}

void moveSlider(GameLevel& g, const std::string& path, float value) {
  InputEvent e;
  e.type = InputEvent::Type::SliderValue;
  e.target = path;
  e.value = value;
  // The event only waits in the queue until the frame that follows, so both steps are needed
  // before a button is pressed.
  g.world().input().queue(e);
  g.frame();
}

TEST(SettingsPanel, CloseKeepsTheVolumesTheSlidersWereMovedTo) {
  for (const char* button : {"Settings/Close", "Settings/Save"}) {
    SCOPED_TRACE(button);
    GameLevel g(kMenu);
    g.press("Main/Settings");
    g.frames(2);
    moveSlider(g, "Settings/MusicSlider", 0.6f);
    g.press(button);
    g.release(button);
    g.frames(2);
    // Leaving the menu makes the volume come from the level's own music source, which shows that
    // the setting outlived the scene it was made in.
    g.world().scenes().loadIndex(kLevel);
    g.frames(2);
    ASSERT_EQ(g.active(), kLevel);
    EXPECT_FLOAT_EQ(musicVolume(g.world()), 0.6f) << "the next scene plays at the slider's value";
  }
}

TEST(DefeatScreen, TheWayBackNamesTheLevelItOpensInEveryLanguage) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    GameLevel g(kDefeat, [&](PrefStore& p) { p.writeInt("language", language); });
    g.frames(2);
    const Label* label = g.object("Buttons/Again").get<Label>();
    ASSERT_NE(label, nullptr);
    // Only the digit is looked for, since the words around it change with the language.
    EXPECT_NE(label->text.find('1'), std::string::npos)
        << "\"" << label->text << "\" does not say it opens level 1";
    g.press("Buttons/Again");
    g.release("Buttons/Again");
    g.frames(3);
    EXPECT_EQ(g.active(), kLevel);
  }
}

}  // namespace
}  // namespace horde::test
