// SoundManager: the settings screen's two volumes. Before its first frame it
// shows the stored volumes on the sliders, or on the very first run stores
// and shows the defaults (music 0.25, effects 0.75). UpdateSound applies the
// sliders to the sources; SaveSoundSettings stores them, also whenever the
// application loses focus. Moving a slider alone stores nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"

namespace horde {

template <class T>
class ClassBuilder;

class SoundManager : public Behaviour {
 public:
  static constexpr float kFirstMusic = 0.25f;
  static constexpr float kFirstEffects = 0.75f;

  ComponentRef<Slider> musicSlider;
  ComponentRef<Slider> soundEffectsSlider;
  ComponentRef<AudioSource> musicAudio;
  std::vector<ComponentRef<AudioSource>> soundEffectsAudio;

  void onFirstFrame() override;
  void onFocus(bool hasFocus) override;

  // Music source volume = music slider; each effects source = effects slider.
  void updateSound();
  // Music slider under "MusicPref", then effects slider under "SoundEffectsPref".
  void saveSoundSettings();
  static void describe(ClassBuilder<SoundManager>& b);

 private:
  int32_t firstPlayInt_ = 0;  // what "FirstPlay" held
  float musicFloat_ = 0;      // the volumes as loaded or defaulted
  float soundEffectsFloat_ = 0;
};

}  // namespace horde
