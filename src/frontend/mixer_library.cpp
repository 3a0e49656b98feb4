/*
 * Fills one table of SDL2_mixer function pointers for the whole process. On the desktop load()
 * opens the shared library and looks up each function by name; under Emscripten it takes the
 * addresses of the linked functions. mixerLibrary() runs load() once and keeps the outcome, good
 * or bad, so a failed load is not tried again.
 */
#include "frontend/mixer_library.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace horde::frontend {
namespace {

#ifndef __EMSCRIPTEN__
// The name the library is installed under (its soname on Linux).
#if defined(_WIN32)
constexpr const char* kLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// Each function by its name in the library; false (and `error`) at the first missing one.
template <class F>
bool find(void* library, const char* name, F& to, std::string& error) {
  // The cast accepts whatever signature the member has, so the name and the member must be paired
  // with care by the caller.
  to = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  if (!to) error = std::string(kLibrary) + " has no " + name;
  return to != nullptr;
}

bool load(MixerLibrary& m, std::string& error) {
  void* lib = SDL_LoadObject(kLibrary);
  if (!lib) {
    error = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
    return false;
  }
  // The chain stops at the first missing name, so `error` names that one and the members after it
  // stay null. A table filled in part is not handed out, as load() then returns false.
  return find(lib, "Mix_OpenAudio", m.openAudio, error) &&
         find(lib, "Mix_CloseAudio", m.closeAudio, error) &&
         find(lib, "Mix_AllocateChannels", m.allocateChannels, error) &&
         find(lib, "Mix_LoadWAV_RW", m.loadWav, error) &&
         find(lib, "Mix_LoadMUS_RW", m.loadMusic, error) &&
         find(lib, "Mix_FreeChunk", m.freeChunk, error) &&
         find(lib, "Mix_FreeMusic", m.freeMusic, error) &&
         find(lib, "Mix_PlayChannelTimed", m.playChannelTimed, error) &&
         find(lib, "Mix_PlayMusic", m.playMusic, error) &&
         find(lib, "Mix_HaltChannel", m.haltChannel, error) &&
         find(lib, "Mix_HaltMusic", m.haltMusic, error) &&
         find(lib, "Mix_Playing", m.playing, error) &&
         find(lib, "Mix_PlayingMusic", m.playingMusic, error) &&
         find(lib, "Mix_Volume", m.volume, error) &&
         find(lib, "Mix_VolumeMusic", m.volumeMusic, error) &&
         find(lib, "Mix_Pause", m.pause, error) && find(lib, "Mix_Resume", m.resume, error) &&
         find(lib, "Mix_PauseMusic", m.pauseMusic, error) &&
         find(lib, "Mix_ResumeMusic", m.resumeMusic, error);
  // A library that falls short stays loaded: it may be in use elsewhere in the process.
}
#else
bool load(MixerLibrary& m, std::string&) {
  // Filled by position, so this must follow the order of the struct's members. Some neighbours
  // share a type, such as pause and resume, and the compiler would accept them swapped.
  m = {&Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_LoadMUS_RW,
       &Mix_FreeChunk, &Mix_FreeMusic,  &Mix_PlayChannelTimed, &Mix_PlayMusic,  &Mix_HaltChannel,
       &Mix_HaltMusic, &Mix_Playing,    &Mix_PlayingMusic,     &Mix_Volume,     &Mix_VolumeMusic,
       &Mix_Pause,     &Mix_Resume,     &Mix_PauseMusic,       &Mix_ResumeMusic};
  return true;
}
#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
  static MixerLibrary library{};
  static std::string why;
  static bool loaded = false;
  static std::once_flag once;
  // Threads that call at the same time wait here until the first has finished loading.
  std::call_once(once, [] { loaded = load(library, why); });
  // Each failing call gets the stored reason; on success `error` is left as it was.
  if (!loaded) error = why;
  return loaded ? &library : nullptr;
}

}  // namespace horde::frontend
