/*
 * Moves two volumes between the preference store, two sliders and the audio sources. At the first
 * frame values go from the store to the sliders, or from the constants to both. From then on the
 * sliders hold the current values: updateSound and saveSoundSettings read them directly, and the
 * two float members keep what the start gave them.
 */
#include "game/settings/sound_manager.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// Skips a slider that is not set, so the callers need no check of their own.
void showOn(const ComponentRef<Slider>& slider, float value) {
  if (Slider* s = slider.get()) s->setValue(value);
}

}  // namespace

void SoundManager::onFirstFrame() {
  PrefStore& prefs = world().prefs();
  firstPlayInt_ = prefs.readInt(keys::kFirstPlay);
  // Any nonzero value counts as an earlier run; the -1 stored below makes the next start take this
  // branch.
  if (firstPlayInt_ != 0) {
    musicFloat_ = prefs.readFloat(keys::kMusicPref);
    showOn(musicSlider, musicFloat_);
    soundEffectsFloat_ = prefs.readFloat(keys::kSoundEffectsPref);
    showOn(soundEffectsSlider, soundEffectsFloat_);
    return;
  }
  musicFloat_ = kFirstMusic;
  soundEffectsFloat_ = kFirstEffects;
  showOn(musicSlider, musicFloat_);
  showOn(soundEffectsSlider, soundEffectsFloat_);
  prefs.writeFloat(keys::kMusicPref, kFirstMusic);
  prefs.writeFloat(keys::kSoundEffectsPref, kFirstEffects);
  // The marker is written last, after both volumes, so the defaults have been written by the time
  // it is.
  prefs.writeInt(keys::kFirstPlay, -1);
}

void SoundManager::onFocus(bool hasFocus) {
  if (!hasFocus) saveSoundSettings();
}

void SoundManager::updateSound() {
  if (Slider* music = musicSlider.get())
    if (AudioSource* source = musicAudio.get()) source->setVolume(music->value);
  Slider* effects = soundEffectsSlider.get();
  // A missing effects slider ends the method here; the music has already been handled.
  if (!effects) return;
  for (const auto& ref : soundEffectsAudio)
    if (AudioSource* source = ref.get()) source->setVolume(effects->value);
}

void SoundManager::saveSoundSettings() {
  PrefStore& prefs = world().prefs();
  // Each slider is stored on its own, and a missing one leaves its stored value untouched.
  if (Slider* music = musicSlider.get()) prefs.writeFloat(keys::kMusicPref, music->value);
  if (Slider* effects = soundEffectsSlider.get())
    prefs.writeFloat(keys::kSoundEffectsPref, effects->value);
}

void SoundManager::describe(ClassBuilder<SoundManager>& b) {
  b.summary("settings screen: shows, applies and stores the music and effects volumes")
      .state("firstPlayInt", &SoundManager::firstPlayInt_)
      .field("musicSlider", &SoundManager::musicSlider)
      .field("soundEffectsSlider", &SoundManager::soundEffectsSlider)
      .state("musicFloat", &SoundManager::musicFloat_)
      .state("soundEffectsFloat", &SoundManager::soundEffectsFloat_)
      .field("musicAudio", &SoundManager::musicAudio)
      .field("soundEffectsAudio", &SoundManager::soundEffectsAudio)
      .operation("UpdateSound", &SoundManager::updateSound)
      .operation("SaveSoundSettings", &SoundManager::saveSoundSettings);
}

}  // namespace horde
