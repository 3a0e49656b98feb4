// Sound through SDL2_mixer. Each source plays its own clip on a channel of
// its own (a new play restarts it); one-shot clips take any free channel
// and layer over it. Music sources loop on the mixer's music stream. Every
// channel's volume is the source's volume times the listener's; a paused
// listener pauses everything, sounds started while paused included.
// While held (a world frame, or a scene starting), starts wait and sound at
// the release with the volumes their sources have then, so a volume that a
// behaviour sets later in the same frame (stored settings) is the first
// one heard. The device (and SDL2_mixer itself, mixer_library.h) may be
// opened when sound is first wanted: until then starts wait, and volumes and
// pausing are kept for it.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/sound_recipe.h"
#include "engine/audio.h"
#include "frontend/mixer_library.h"

namespace horde::frontend {

// Every recipe of data/sounds/ as WAV data. Rendering takes milliseconds a
// recipe, so it is kept off the way to the first frame: a worker thread
// renders them all in the background (the window starts it once its first
// frame is shown), and a sound asked for before the worker got to it is
// rendered there and then (once either way).
class SoundBank {
 public:
  // Reads every recipe file now (SceneError for a broken one); with `background` on, a worker
  // starts rendering them at once, else nothing renders until asked for.
  explicit SoundBank(const std::filesystem::path& folder, bool background = true);
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The sound's WAV data; nullptr for an unknown name or a broken recipe.
  const std::vector<uint8_t>* wav(const std::string& name);
  // The first recipe that could not be rendered (all were read at start); empty while none.
  std::string error() const;
  // Renders every recipe not yet rendered (the worker's job, in the caller's thread).
  void renderAll();
  // Starts the worker, unless it runs already or there is nothing to render.
  void renderInBackground();

 private:
  struct Entry {
    SoundRecipe recipe;
    std::string file;  // as shown in errors: "sounds/shot.json"
    std::once_flag once;
    std::vector<uint8_t> wav;
    bool broken = false;
  };
  void render(Entry& e);

  std::map<std::string, std::unique_ptr<Entry>> entries_;
  mutable std::mutex errorLock_;
  std::string error_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

class MixerSink : public AudioSink {
 public:
  // Starts SDL's audio and opens the device; throws std::runtime_error with
  // the reason when there is none (what the sound libraries print on the
  // way is kept off the error output). With `later`, nothing is opened
  // until open(), a release or a feedback sound asks for it.
  explicit MixerSink(SoundBank& bank, bool later = false);
  ~MixerSink() override;
  MixerSink(const MixerSink&) = delete;
  MixerSink& operator=(const MixerSink&) = delete;

  void play(AudioSource& source, const SoundClip& clip, bool layered) override;
  void stop(AudioSource& source) override;
  void sourceVolumeChanged(AudioSource& source) override;
  void listenerChanged(float volume, bool paused) override;
  void sourceGone(AudioSource& source) override;

  // Opens the device unless that was tried already; false when there is
  // none (the reason in failure()), and from then on nothing sounds.
  bool open();
  const std::string& failure() const { return failure_; }

  // Starts from now on wait for release(); release() starts them.
  void hold() { holding_ = true; }
  void release();
  size_t waiting() const { return waiting_.size(); }

  // Sounds from `bank` from now on (the recipes were edited): every clip
  // made from the old one goes; looping clips and the music start again
  // from the new, one-shots sounding now are cut.
  void useBank(SoundBank& bank);

  // A clip the window plays by itself (feedback the world does not sound,
  // such as a zombie's death), once, at `volume` times the listener's.
  void playFeedback(const std::string& clip, float volume);

  // Where set, whether the device sounds right now. While it does not (a
  // browser holds sound back until the player's first tap or key), one-shot
  // effects asked for are dropped, or they would all burst out together
  // once it does; music and looping clips still start.
  std::function<bool()> deviceRunning;
  // One-shot effects dropped so far because the device was silent.
  int droppedWhileSilent() const { return dropped_; }
  // Effect channels (not music) sounding now.
  int effectsPlaying() const;

  // The mixer channels sounding for `source` now (its own and its one-shots).
  std::vector<int> channelsOf(const AudioSource& source) const;
  bool playingMusicOf(const AudioSource& source) const;

 private:
  struct Channel {
    const AudioSource* source = nullptr;  // who plays on it
    bool own = false;                     // the source's own clip (not a one-shot)
    float volume = 1;                     // the source's, kept after it is gone
    std::string clip;                     // what it plays
    bool looping = false;
  };
  struct Start {
    AudioSource* source;  // nullptr once gone: a one-shot that still sounds
    SoundClip clip;
    bool layered;
    float volume;  // kept for a gone source
  };
  void start(AudioSource* source, const SoundClip& clip, bool layered, float volume);
  Mix_Chunk* chunk(const std::string& name);
  int freeChannel();
  void applyVolume(int channel);
  void applyMusicVolume();
  // True (and counted) when a one-shot is asked for while the device is silent.
  bool dropOneShot();

  const MixerLibrary* mix_ = nullptr;  // while the device is open
  bool tried_ = false;
  std::string failure_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::map<std::string, bool> reported_;
  SoundBank* bank_;
  std::vector<Start> waiting_;
  bool holding_ = false;
  std::vector<Channel> channels_;
  AudioSource* musicSource_ = nullptr;
  std::string musicClip_;
  float listenerVolume_ = 1;
  bool paused_ = false;
  int dropped_ = 0;
};

}  // namespace horde::frontend
