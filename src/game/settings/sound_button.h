// SoundButton: the hover and click sounds of a menu button, played once on
// its source over whatever the source plays.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"

namespace horde {

class ClassRegistry;

class SoundButton : public Behaviour {
 public:
  ComponentRef<AudioSource> myFx;
  SoundClip hoverFx;
  SoundClip clickFx;

  void HoverSound();
  void ClickSound();
};

// VolumeManager: kept for the level data; it does nothing.
class VolumeManager : public Behaviour {};

void registerSoundButtons(ClassRegistry& r);

}  // namespace horde
