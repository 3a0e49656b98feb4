// Sound through SDL2_mixer. Each source plays its own clip on a channel of
// its own (a new play restarts it); one-shot clips take any free channel
// and layer over it. Music sources loop on the mixer's music stream. Every
// channel's volume is the source's volume times the listener's; a paused
// listener pauses everything, sounds started while paused included.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace horde::frontend {

// Every recipe of data/sounds/, rendered once as WAV data.
class SoundBank {
 public:
  // Throws SceneError on a broken recipe.
  explicit SoundBank(const std::filesystem::path& folder);
  const std::vector<uint8_t>* wav(const std::string& name) const;
  const std::map<std::string, std::vector<uint8_t>>& all() const { return wavs_; }

 private:
  std::map<std::string, std::vector<uint8_t>> wavs_;
};

class MixerSink : public AudioSink {
 public:
  // Opens the audio device; throws std::runtime_error when there is none.
  explicit MixerSink(const SoundBank& bank);
  ~MixerSink() override;
  MixerSink(const MixerSink&) = delete;
  MixerSink& operator=(const MixerSink&) = delete;

  void play(AudioSource& source, const SoundClip& clip, bool layered) override;
  void stop(AudioSource& source) override;
  void sourceVolumeChanged(AudioSource& source) override;
  void listenerChanged(float volume, bool paused) override;
  void sourceGone(AudioSource& source) override;

  // A clip the window plays by itself (feedback the world does not sound,
  // such as a zombie's death), once, at `volume` times the listener's.
  void playFeedback(const std::string& clip, float volume);

  // The mixer channels sounding for `source` now (its own and its one-shots).
  std::vector<int> channelsOf(const AudioSource& source) const;
  bool playingMusicOf(const AudioSource& source) const;

 private:
  struct Channel {
    const AudioSource* source = nullptr;  // who plays on it
    bool own = false;                     // the source's own clip (not a one-shot)
    float volume = 1;                     // the source's, kept after it is gone
  };
  Mix_Chunk* chunk(const std::string& name);
  int freeChannel();
  void applyVolume(int channel);
  void applyMusicVolume();

  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::map<std::string, bool> reported_;
  const SoundBank& bank_;
  std::vector<Channel> channels_;
  const AudioSource* musicSource_ = nullptr;
  float listenerVolume_ = 1;
  bool paused_ = false;
};

}  // namespace horde::frontend
