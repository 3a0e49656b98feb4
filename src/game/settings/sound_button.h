// SoundButton: the hover and click sounds of a menu button, played once on
// its source over whatever the source plays.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"

namespace horde {

template <class T>
class ClassBuilder;

class SoundButton : public Behaviour {
 public:
  ComponentRef<AudioSource> myFx;
  SoundClip hoverFx;
  SoundClip clickFx;

  void hoverSound();
  void clickSound();
  static void describe(ClassBuilder<SoundButton>& b);
};

// VolumeManager: does nothing; registered so the menus that carry it load.
class VolumeManager : public Behaviour {
 public:
  static void describe(ClassBuilder<VolumeManager>& b);
};

}  // namespace horde
