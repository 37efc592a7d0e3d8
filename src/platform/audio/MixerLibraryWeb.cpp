// The page links SDL_mixer into its one module: the functions are at hand, nothing to load.
#include "platform/audio/MixerLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get(std::string&) {
  static const MixerLibrary api{&Mix_OpenAudio, &Mix_CloseAudio,  &Mix_QuerySpec,     &Mix_AllocateChannels,
                                &Mix_GroupAvailable, &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_GetChunk,
                                &Mix_PlayChannel, &Mix_HaltChannel, &Mix_ExpireChannel, &Mix_Volume,
                                &Mix_Playing,   &Mix_Paused,      &Mix_Pause,         &Mix_Resume,
                                &Mix_RegisterEffect, &Mix_UnregisterEffect};
  return &api;
}

}  // namespace engine
