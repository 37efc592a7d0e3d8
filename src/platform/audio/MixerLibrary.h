// MixerLibrary: SDL_mixer, loaded when the sound output opens rather than with the program. With
// the decoders and synthesisers it pulls in (fluidsynth, glib, jack, sndfile, ...) it is a fifth of
// the libraries the process would load and relocate at every start, and a silent run (headless,
// --mute) never opens it.
#pragma once

#include <string>

#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_GroupAvailable) GroupAvailable;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_GetChunk) GetChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_ExpireChannel) ExpireChannel;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Paused) Paused;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_RegisterEffect) RegisterEffect;
  decltype(&Mix_UnregisterEffect) UnregisterEffect;

  // Loads the library once for the process; null, with why in `error`, when it cannot be loaded
  // or lacks a function.
  static const MixerLibrary* Get(std::string& error);
};

}  // namespace engine
