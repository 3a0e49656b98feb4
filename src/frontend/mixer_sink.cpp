/*
 * Renders sound recipes to WAV data and plays them through SDL2_mixer. SoundBank makes each sound
 * once, on its worker thread or on the thread that wants it first; MixerSink turns the data into
 * chunks and music and records for each mixer channel what was started there and for which source.
 * While the sink is holding, starts wait in a list for release(). Until the mixer opens, mix_ is
 * null and channels_ is empty, so loops over the channels need no test of their own.
 */
#include "frontend/mixer_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "frontend/mixer_library.h"
#include "frontend/sound_synth.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace horde::frontend {

namespace fs = std::filesystem;

SoundBank::SoundBank(const fs::path& folder, bool background) {
  // Every recipe is read now, before the first frame: a broken one stops the start with its
  // file and place, never a session at whatever frame its sound is first wanted.
  for (auto& [name, recipe] : readRecipeFolder(folder)) {
    // Held by pointer, since a once_flag can be neither copied nor moved.
    auto e = std::make_unique<Entry>();
    e->recipe = std::move(recipe);
    e->file = "sounds/" + name + ".json";
    entries_[name] = std::move(e);
  }
  // Started after the map is complete: the worker walks it without a lock, so entries must not be
  // added or removed from here on.
  if (background) renderInBackground();
}

void SoundBank::renderInBackground() {
  // A worker that has finished stays joinable until it is joined, so a second call starts nothing.
  if (!worker_.joinable() && !entries_.empty()) worker_ = std::thread([this] { renderAll(); });
}

SoundBank::~SoundBank() {
  // The worker looks at the flag between sounds, so the join waits for at most the one being
  // rendered. It must end before the entries it uses are destroyed.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void SoundBank::render(Entry& e) {
  try {
    e.wav = encodeWav(synthesize(e.recipe));
  } catch (const std::exception& error) {
    // Caught here because an exception leaving call_once would keep the flag unset and render the
    // sound again on the next call, and on the worker it would end the process. Only the first
    // message is kept.
    e.broken = true;
    std::lock_guard<std::mutex> lock(errorLock_);
    if (error_.empty()) error_ = error.what();
  }
}

void SoundBank::renderAll() {
  for (auto& entry : entries_) {
    if (stop_) return;
    Entry& e = *entry.second;
    std::call_once(e.once, [&] { render(e); });
  }
}

const std::vector<uint8_t>* SoundBank::wav(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& e = *it->second;
  // If the worker is busy with this sound the caller waits for it; if nobody has begun, the caller
  // renders it itself. After that the data no longer changes, so the pointer stays good for the
  // bank's life.
  std::call_once(e.once, [&] { render(e); });
  return e.broken ? nullptr : &e.wav;
}

std::string SoundBank::error() const {
  std::lock_guard<std::mutex> lock(errorLock_);
  return error_;
}

namespace {
constexpr int kStartChannels = 32;

// The error output goes nowhere while it lives: the sound system's own
// libraries (ALSA) print a line for every place they looked for a device
// that is not there; the game says it once, with SDL's reason.
class QuietErrors {
 public:
  QuietErrors() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    // The descriptor is redirected and not the stream, as the libraries write to it with their own
    // calls. If dup() fails nothing is redirected, because there would be no way back. This
    // affects the whole process, so keep the scope short.
    saved_ = dup(STDERR_FILENO);
    int none = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && none >= 0) dup2(none, STDERR_FILENO);
    if (none >= 0) close(none);
#endif
  }
  ~QuietErrors() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
 private:
  int saved_ = -1;
#endif
};

int mixVolume(float v) {
  // 0.5 gives 64 of the mixer's 128 steps; values outside 0 to 1 are clamped.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerSink::MixerSink(SoundBank& bank, bool later) : bank_(&bank) {
  // With `later` the device stays closed until something needs it, and a failure then means
  // silence and not an exception.
  if (!later && !open()) throw std::runtime_error(failure_);
}

bool MixerSink::open() {
  if (tried_) return mix_ != nullptr;
  // Set before the attempt, so a failure is final: later calls return false at once and do not try
  // the device again.
  tried_ = true;
  std::string error;
  const MixerLibrary* mix = mixerLibrary(error);
  if (!mix) {
    failure_ = "no sound: " + error;
    return false;
  }
  {
    QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = std::string("no sound: ") + SDL_GetError();
      return false;
    }
    if (mix->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      failure_ = std::string("no sound device: ") + Mix_GetError();
      return false;
    }
  }
  // Set only when the device is open, so a non-null mix_ means that every mixer call may be made.
  mix_ = mix;
  // Sized by what the mixer says it allocated, not by what was asked for.
  channels_.resize(static_cast<size_t>(mix_->allocateChannels(kStartChannels)));
  return true;
}

MixerSink::~MixerSink() {
  if (!mix_) return;
  // Playback stops before the sounds are freed, and the device closes last.
  mix_->haltChannel(-1);
  mix_->haltMusic();
  for (auto& [n, c] : chunks_) mix_->freeChunk(c);
  for (auto& [n, m] : music_) mix_->freeMusic(m);
  mix_->closeAudio();
}

Mix_Chunk* MixerSink::chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  const std::vector<uint8_t>* wav = bank_->wav(name);
  Mix_Chunk* c = nullptr;
  // The data is not copied for the reader; the final 1 lets the mixer close the reader.
  if (wav) c = mix_->loadWav(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
  // Only successes are cached. A failing name is tried again on each call but warned about once.
  if (!c && !reported_[name]) {
    std::fprintf(stderr, "horde: warning: no sound \"%s\" in data/sounds/%s%s\n", name.c_str(),
                 wav ? ": " : "", wav ? Mix_GetError() : "");
    reported_[name] = true;
  }
  if (c) chunks_[name] = c;
  return c;
}

int MixerSink::freeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!mix_->playing(static_cast<int>(i))) return static_cast<int>(i);
  size_t had = channels_.size();
  // With all 32 busy the mixer is asked for 64 and channel 32, the first new one, is returned. If
  // it gives no more, the result is -1.
  channels_.resize(static_cast<size_t>(mix_->allocateChannels(static_cast<int>(had * 2))));
  return channels_.size() > had ? static_cast<int>(had) : -1;
}

void MixerSink::applyVolume(int channel) {
  // A source at 0.5 under a listener at 0.5 plays at 0.25, which is 32 mixer steps.
  mix_->volume(channel,
               mixVolume(channels_[static_cast<size_t>(channel)].volume * listenerVolume_));
}

void MixerSink::applyMusicVolume() {
  if (mix_)
    mix_->volumeMusic(mixVolume((musicSource_ ? musicSource_->volume : 1.0f) * listenerVolume_));
}

void MixerSink::play(AudioSource& source, const SoundClip& clip, bool layered) {
  if (!holding_) {
    start(&source, clip, layered, source.volume);
    return;
  }
  if (!layered)  // a restart replaces the source's own start that waits
    std::erase_if(waiting_, [&](const Start& s) { return s.source == &source && !s.layered; });
  // The volume is kept beside the source for the case that the source goes before release().
  waiting_.push_back({&source, clip, layered, source.volume});
}

void MixerSink::release() {
  holding_ = false;
  // The list is emptied even when the mixer fails to open, so those starts are dropped.
  std::vector<Start> starts = std::exchange(waiting_, {});
  if (!open()) return;
  // A source that still lives plays at its present volume, not the one it had when play() was
  // called.
  for (const Start& s : starts)
    start(s.source, s.clip, s.layered, s.source ? s.source->volume : s.volume);
}

void MixerSink::start(AudioSource* source, const SoundClip& clip, bool layered, float volume) {
  if (!open()) return;
  // The mixer plays one piece of music at a time, so a new one takes the place of the last. A
  // layered start from a music source is played as an effect on a channel.
  if (source && source->music && !layered) {
    auto it = music_.find(clip.name);
    Mix_Music* m = it != music_.end() ? it->second : nullptr;
    if (!m) {
      if (const std::vector<uint8_t>* wav = bank_->wav(clip.name))
        m = mix_->loadMusic(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
      if (!m) {
        if (!reported_[clip.name])
          std::fprintf(stderr, "horde: warning: no music \"%s\" in data/sounds/\n",
                       clip.name.c_str());
        reported_[clip.name] = true;
        return;
      }
      music_[clip.name] = m;
    }
    // Set before the volume is applied, as applyMusicVolume() reads it from this source.
    musicSource_ = source;
    musicClip_ = clip.name;
    applyMusicVolume();
    mix_->playMusic(m, -1);  // music loops
    // The mixer starts music unpaused, so the pause has to be set again after each start.
    if (paused_) mix_->pauseMusic();
    return;
  }
  bool looping = !layered && source && source->loop;
  // A loop is started even while the device is not running, as it is still wanted when the device
  // comes back.
  if (!looping && dropOneShot()) return;
  Mix_Chunk* c = chunk(clip.name);
  if (!c) return;
  int channel = -1;
  if (!layered)  // the source's own channel, restarted
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].source == source && channels_[i].own) channel = static_cast<int>(i);
  if (channel < 0) channel = freeChannel();
  if (channel < 0) return;
  // Needed for a restart, where the channel may still be playing the source's earlier clip.
  mix_->haltChannel(channel);
  channels_[static_cast<size_t>(channel)] = {source, !layered, volume, clip.name, looping};
  applyVolume(channel);
  // The first -1 repeats without end and 0 plays once; the last argument sets no time limit.
  mix_->playChannelTimed(channel, c, looping ? -1 : 0, -1);
  if (paused_) mix_->pause(channel);
}

bool MixerSink::dropOneShot() {
  // Without a deviceRunning callback nothing is dropped.
  if (!deviceRunning || deviceRunning()) return false;
  ++dropped_;
  return true;
}

int MixerSink::effectsPlaying() const {
  int n = 0;
  for (size_t i = 0; i < channels_.size(); ++i) n += mix_->playing(static_cast<int>(i)) ? 1 : 0;
  return n;
}

void MixerSink::playFeedback(const std::string& clip, float volume) {
  // Feedback does not wait for release(): it opens the mixer itself if need be. It has no source,
  // so stop() and source volume changes pass it by, while the listener's volume and pause still
  // apply.
  if (!open() || dropOneShot()) return;
  Mix_Chunk* c = chunk(clip);
  int channel = c ? freeChannel() : -1;
  if (channel < 0) return;
  channels_[static_cast<size_t>(channel)] = {nullptr, false, volume, clip, false};
  applyVolume(channel);
  mix_->playChannelTimed(channel, c, 0, -1);
  if (paused_) mix_->pause(channel);
}

void MixerSink::useBank(SoundBank& bank) {
  if (!mix_) {  // nothing made from the old bank
    bank_ = &bank;
    return;
  }
  // What plays is noted before the halt, since afterwards no channel counts as playing. Only loops
  // with a source and the music come back; one-shots are cut off.
  std::vector<int> loops;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (mix_->playing(static_cast<int>(i)) && channels_[i].looping && channels_[i].source)
      loops.push_back(static_cast<int>(i));
  bool music = musicSource_ && mix_->playingMusic();
  mix_->haltChannel(-1);
  mix_->haltMusic();
  for (auto& [n, c] : chunks_) mix_->freeChunk(c);
  // Music may still read from the old bank's memory, so it is freed before the switch and that
  // bank must live until then.
  for (auto& [n, m] : music_) mix_->freeMusic(m);
  chunks_.clear();
  music_.clear();
  // A name missing from the new bank is warned about afresh.
  reported_.clear();
  bank_ = &bank;
  for (int i : loops) {
    Channel& c = channels_[static_cast<size_t>(i)];
    // The channel's record survives the halt, so the loop restarts from its beginning on the same
    // channel with the volume it had.
    if (Mix_Chunk* chunk = this->chunk(c.clip)) {
      applyVolume(i);
      mix_->playChannelTimed(i, chunk, -1, -1);
      if (paused_) mix_->pause(i);
    }
  }
  if (music) {
    SoundClip clip;
    clip.name = musicClip_;
    start(musicSource_, clip, false, musicSource_->volume);
  }
}

void MixerSink::stop(AudioSource& source) {
  // Waiting starts go too, layered ones included, or release() would play them after the stop.
  std::erase_if(waiting_, [&](const Start& s) { return s.source == &source; });
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source) mix_->haltChannel(static_cast<int>(i));
  if (musicSource_ == &source) mix_->haltMusic();
}

void MixerSink::sourceVolumeChanged(AudioSource& source) {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source) {
      // Starts still waiting need no update, as release() reads the source's volume then.
      channels_[i].volume = source.volume;
      applyVolume(static_cast<int>(i));
    }
  if (musicSource_ == &source) applyMusicVolume();
}

void MixerSink::listenerChanged(float volume, bool paused) {
  listenerVolume_ = volume;
  // Channel volumes hold the source's share alone, so the new listener volume is multiplied in
  // without losing it.
  for (size_t i = 0; i < channels_.size(); ++i) applyVolume(static_cast<int>(i));
  applyMusicVolume();
  if (paused != paused_) {
    paused_ = paused;
    if (!mix_) return;  // what starts once it opens starts paused
    if (paused) {
      mix_->pause(-1);
      mix_->pauseMusic();
    } else {
      mix_->resume(-1);
      mix_->resumeMusic();
    }
  }
}

std::vector<int> MixerSink::channelsOf(const AudioSource& source) const {
  std::vector<int> out;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source && mix_->playing(static_cast<int>(i)))
      out.push_back(static_cast<int>(i));
  return out;
}

bool MixerSink::playingMusicOf(const AudioSource& source) const {
  // musicSource_ is set only once the mixer is open, so the comparison also guards mix_.
  return musicSource_ == &source && mix_->playingMusic();
}

void MixerSink::sourceGone(AudioSource& source) {
  // The source's own (maybe looping) clip ends with it; one-shots ring out
  // at the volume they had, those still waiting too.
  std::erase_if(waiting_, [&](const Start& s) { return s.source == &source && !s.layered; });
  for (Start& s : waiting_)
    if (s.source == &source) s.volume = source.volume, s.source = nullptr;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.source != &source) continue;
    if (c.own) mix_->haltChannel(static_cast<int>(i));
    // Cleared for one-shots as well, so no record points to a destroyed source.
    c.source = nullptr;
  }
  if (musicSource_ == &source) {
    mix_->haltMusic();
    musicSource_ = nullptr;
  }
}

}  // namespace horde::frontend
