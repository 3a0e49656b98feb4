// SDL2_mixer's functions that the mixer sink calls, found when sound is first
// wanted rather than when the program loads. Linked in, the library and the
// codec libraries it brings (FluidSynth, FLAC, Opus, MP3, module music ...)
// cost every start about 4 MiB and 4 ms before the first frame, for sounds
// that are held until that frame anyway; the window opens the mixer once it
// is shown. The page links the library in and uses it as it stands.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace horde::frontend {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadWAV_RW) loadWav;
  decltype(&Mix_LoadMUS_RW) loadMusic;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_FreeMusic) freeMusic;
  decltype(&Mix_PlayChannelTimed) playChannelTimed;
  decltype(&Mix_PlayMusic) playMusic;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_HaltMusic) haltMusic;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_PlayingMusic) playingMusic;
  decltype(&Mix_Volume) volume;
  decltype(&Mix_VolumeMusic) volumeMusic;
  decltype(&Mix_Pause) pause;
  decltype(&Mix_Resume) resume;
  decltype(&Mix_PauseMusic) pauseMusic;
  decltype(&Mix_ResumeMusic) resumeMusic;
};

// The library, opened on the first call and kept for the process's life;
// nullptr with `error` saying why when it or one of its functions is missing.
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace horde::frontend
