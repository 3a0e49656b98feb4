#include "frontend/mixer_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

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
    auto e = std::make_unique<Entry>();
    e->recipe = std::move(recipe);
    e->file = "sounds/" + name + ".json";
    entries_[name] = std::move(e);
  }
  if (background) renderInBackground();
}

void SoundBank::renderInBackground() {
  if (!worker_.joinable() && !entries_.empty()) worker_ = std::thread([this] { renderAll(); });
}

SoundBank::~SoundBank() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void SoundBank::render(Entry& e) {
  try {
    e.wav = encodeWav(synthesize(e.recipe));
  } catch (const std::exception& error) {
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

 private:
  int saved_ = -1;
};

int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerSink::MixerSink(SoundBank& bank) : bank_(&bank) {
  {
    QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      throw std::runtime_error(std::string("no sound: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
      throw std::runtime_error(std::string("no sound device: ") + Mix_GetError());
  }
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
}

MixerSink::~MixerSink() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
  for (auto& [n, m] : music_) Mix_FreeMusic(m);
  Mix_CloseAudio();
}

Mix_Chunk* MixerSink::chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  const std::vector<uint8_t>* wav = bank_->wav(name);
  Mix_Chunk* c = nullptr;
  if (wav) c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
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
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  size_t had = channels_.size();
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(had * 2))));
  return channels_.size() > had ? static_cast<int>(had) : -1;
}

void MixerSink::applyVolume(int channel) {
  Mix_Volume(channel, mixVolume(channels_[static_cast<size_t>(channel)].volume * listenerVolume_));
}

void MixerSink::applyMusicVolume() {
  Mix_VolumeMusic(mixVolume((musicSource_ ? musicSource_->volume : 1.0f) * listenerVolume_));
}

void MixerSink::play(AudioSource& source, const SoundClip& clip, bool layered) {
  if (!holding_) {
    start(&source, clip, layered, source.volume);
    return;
  }
  if (!layered)  // a restart replaces the source's own start that waits
    std::erase_if(waiting_, [&](const Start& s) { return s.source == &source && !s.layered; });
  waiting_.push_back({&source, clip, layered, source.volume});
}

void MixerSink::release() {
  holding_ = false;
  std::vector<Start> starts = std::exchange(waiting_, {});
  for (const Start& s : starts)
    start(s.source, s.clip, s.layered, s.source ? s.source->volume : s.volume);
}

void MixerSink::start(AudioSource* source, const SoundClip& clip, bool layered, float volume) {
  if (source && source->music && !layered) {
    auto it = music_.find(clip.name);
    Mix_Music* m = it != music_.end() ? it->second : nullptr;
    if (!m) {
      if (const std::vector<uint8_t>* wav = bank_->wav(clip.name))
        m = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
      if (!m) {
        if (!reported_[clip.name])
          std::fprintf(stderr, "horde: warning: no music \"%s\" in data/sounds/\n",
                       clip.name.c_str());
        reported_[clip.name] = true;
        return;
      }
      music_[clip.name] = m;
    }
    musicSource_ = source;
    musicClip_ = clip.name;
    applyMusicVolume();
    Mix_PlayMusic(m, -1);  // music loops
    if (paused_) Mix_PauseMusic();
    return;
  }
  bool looping = !layered && source && source->loop;
  if (!looping && dropOneShot()) return;
  Mix_Chunk* c = chunk(clip.name);
  if (!c) return;
  int channel = -1;
  if (!layered)  // the source's own channel, restarted
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].source == source && channels_[i].own) channel = static_cast<int>(i);
  if (channel < 0) channel = freeChannel();
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)] = {source, !layered, volume, clip.name, looping};
  applyVolume(channel);
  Mix_PlayChannel(channel, c, looping ? -1 : 0);
  if (paused_) Mix_Pause(channel);
}

bool MixerSink::dropOneShot() {
  if (!deviceRunning || deviceRunning()) return false;
  ++dropped_;
  return true;
}

int MixerSink::effectsPlaying() const {
  int n = 0;
  for (size_t i = 0; i < channels_.size(); ++i) n += Mix_Playing(static_cast<int>(i)) ? 1 : 0;
  return n;
}

void MixerSink::playFeedback(const std::string& clip, float volume) {
  if (dropOneShot()) return;
  Mix_Chunk* c = chunk(clip);
  int channel = c ? freeChannel() : -1;
  if (channel < 0) return;
  channels_[static_cast<size_t>(channel)] = {nullptr, false, volume, clip, false};
  applyVolume(channel);
  Mix_PlayChannel(channel, c, 0);
  if (paused_) Mix_Pause(channel);
}

void MixerSink::useBank(SoundBank& bank) {
  std::vector<int> loops;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (Mix_Playing(static_cast<int>(i)) && channels_[i].looping && channels_[i].source)
      loops.push_back(static_cast<int>(i));
  bool music = musicSource_ && Mix_PlayingMusic();
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
  for (auto& [n, m] : music_) Mix_FreeMusic(m);
  chunks_.clear();
  music_.clear();
  reported_.clear();
  bank_ = &bank;
  for (int i : loops) {
    Channel& c = channels_[static_cast<size_t>(i)];
    if (Mix_Chunk* chunk = this->chunk(c.clip)) {
      applyVolume(i);
      Mix_PlayChannel(i, chunk, -1);
      if (paused_) Mix_Pause(i);
    }
  }
  if (music) {
    SoundClip clip;
    clip.name = musicClip_;
    start(musicSource_, clip, false, musicSource_->volume);
  }
}

void MixerSink::stop(AudioSource& source) {
  std::erase_if(waiting_, [&](const Start& s) { return s.source == &source; });
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source) Mix_HaltChannel(static_cast<int>(i));
  if (musicSource_ == &source) Mix_HaltMusic();
}

void MixerSink::sourceVolumeChanged(AudioSource& source) {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source) {
      channels_[i].volume = source.volume;
      applyVolume(static_cast<int>(i));
    }
  if (musicSource_ == &source) applyMusicVolume();
}

void MixerSink::listenerChanged(float volume, bool paused) {
  listenerVolume_ = volume;
  for (size_t i = 0; i < channels_.size(); ++i) applyVolume(static_cast<int>(i));
  applyMusicVolume();
  if (paused != paused_) {
    paused_ = paused;
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }
}

std::vector<int> MixerSink::channelsOf(const AudioSource& source) const {
  std::vector<int> out;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == &source && Mix_Playing(static_cast<int>(i)))
      out.push_back(static_cast<int>(i));
  return out;
}

bool MixerSink::playingMusicOf(const AudioSource& source) const {
  return musicSource_ == &source && Mix_PlayingMusic();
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
    if (c.own) Mix_HaltChannel(static_cast<int>(i));
    c.source = nullptr;
  }
  if (musicSource_ == &source) {
    Mix_HaltMusic();
    musicSource_ = nullptr;
  }
}

}  // namespace horde::frontend
