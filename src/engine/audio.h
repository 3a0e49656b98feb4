// Sound as a model: sources with a volume that play their clip or layer a
// clip once, and the listener's volume and pause. A frontend sink makes the
// sound; the world also logs each start for the dump.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/field_types.h"

namespace horde {

class AudioSource;

// Implemented by the frontend mixer; absent when headless.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void play(AudioSource& source, const SoundClip& clip, bool layered) = 0;
  virtual void stop(AudioSource& source) = 0;
  virtual void sourceVolumeChanged(AudioSource& source) = 0;
  virtual void listenerChanged(float volume, bool paused) = 0;
  virtual void sourceGone(AudioSource& source) = 0;
};

class AudioSource : public Component {
 public:
  static constexpr const char* kClassLabel = "AudioSource";
  SoundClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnCreate = false;
  bool music = false;  // counts toward the music volume, not the effects one

  // Plays the source's own clip from the start (restarts it if playing).
  void play();
  // Plays `clip` once over whatever the source plays.
  void playOnce(const SoundClip& clip);
  void stop();
  void setVolume(float v);

 protected:
  void onAttach() override;
  void onDetach() override;
};

struct AudioListener {
  float volume = 1;
  bool paused = false;
};

}  // namespace horde
