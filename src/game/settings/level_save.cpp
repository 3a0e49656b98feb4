#include "game/settings/level_save.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void LevelSave::onCreate() { levelSoundSettings(); }

void LevelSave::levelSoundSettings() {
  musicFloat = world().prefs().readFloat(keys::kMusicPref);
  soundEffectsFloat = world().prefs().readFloat(keys::kSoundEffectsPref);
  if (AudioSource* music = musicAudio.get()) music->setVolume(musicFloat);
  for (const auto& ref : soundEffectsAudio)
    if (AudioSource* source = ref.get()) source->setVolume(soundEffectsFloat);
}

void LevelSave::describe(ClassBuilder<LevelSave>& b) {
  b.summary("applies the stored music and effects volumes when the level starts")
      .state("musicFloat", &LevelSave::musicFloat)
      .state("soundEffectsFloat", &LevelSave::soundEffectsFloat)
      .field("musicAudio", &LevelSave::musicAudio)
      .field("soundEffectsAudio", &LevelSave::soundEffectsAudio);
}

}  // namespace horde
