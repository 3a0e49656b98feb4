/*
 * Copies the two stored volumes from the preference store onto the level's audio sources once, at
 * creation, and keeps the values read in two members that the class description exposes as state.
 */
#include "game/settings/level_save.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void LevelSave::onCreate() { levelSoundSettings(); }

void LevelSave::levelSoundSettings() {
  musicFloat_ = world().prefs().readFloat(keys::kMusicPref);
  soundEffectsFloat_ = world().prefs().readFloat(keys::kSoundEffectsPref);
  // A reference that yields null is skipped, here and in the loop below, so the remaining sources
  // still get their volume.
  if (AudioSource* music = musicAudio.get()) music->setVolume(musicFloat_);
  for (const auto& ref : soundEffectsAudio)
    if (AudioSource* source = ref.get()) source->setVolume(soundEffectsFloat_);
}

void LevelSave::describe(ClassBuilder<LevelSave>& b) {
  b.summary("applies the stored music and effects volumes when the level starts")
      .state("musicFloat", &LevelSave::musicFloat_)
      .state("soundEffectsFloat", &LevelSave::soundEffectsFloat_)
      .field("musicAudio", &LevelSave::musicAudio)
      .field("soundEffectsAudio", &LevelSave::soundEffectsAudio);
}

}  // namespace horde
