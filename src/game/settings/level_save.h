// LevelSave: when a level starts (on creation) it applies the stored volumes
// to the level's music source and effect sources. Before any settings screen
// has run both read 0.0, so the level is silent.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

template <class T>
class ClassBuilder;

class LevelSave : public Behaviour {
 public:
  ComponentRef<AudioSource> musicAudio;
  std::vector<ComponentRef<AudioSource>> soundEffectsAudio;

  void onCreate() override;
  static void describe(ClassBuilder<LevelSave>& b);

 private:
  void levelSoundSettings();
  float musicFloat_ = 0;  // the volumes read
  float soundEffectsFloat_ = 0;
};

}  // namespace horde
