/*
 * Fills one process-wide table of SDL_mixer function pointers from the shared library, each bound
 * by its exported name. The first call does the loading and later calls only read the stored
 * outcome, so a failure stays for the rest of the run.
 */
#include "platform/audio/MixerLibrary.h"

#include <mutex>

#include "platform/app/SharedLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static MixerLibrary api;
  static std::string why;
  static bool loaded = false;
  static std::once_flag once;
  // Callers on other threads wait here until the first has finished, so none sees a half-filled
  // table.
  std::call_once(once, [] {
    SharedLibrary lib;
    if (!lib.Open("libSDL2_mixer-2.0.so.0", "SDL_mixer", why)) return;
    // One missing function makes the whole load fail, so a caller that gets a table can call
    // through each pointer without checking it.
    bool ok = true;
    ok &= lib.Bind("Mix_OpenAudio", api.OpenAudio, why);
    ok &= lib.Bind("Mix_CloseAudio", api.CloseAudio, why);
    ok &= lib.Bind("Mix_QuerySpec", api.QuerySpec, why);
    ok &= lib.Bind("Mix_AllocateChannels", api.AllocateChannels, why);
    ok &= lib.Bind("Mix_GroupAvailable", api.GroupAvailable, why);
    ok &= lib.Bind("Mix_QuickLoad_RAW", api.QuickLoad_RAW, why);
    ok &= lib.Bind("Mix_FreeChunk", api.FreeChunk, why);
    ok &= lib.Bind("Mix_GetChunk", api.GetChunk, why);
    ok &= lib.Bind("Mix_PlayChannel", api.PlayChannel, why);
    ok &= lib.Bind("Mix_HaltChannel", api.HaltChannel, why);
    ok &= lib.Bind("Mix_ExpireChannel", api.ExpireChannel, why);
    ok &= lib.Bind("Mix_Volume", api.Volume, why);
    ok &= lib.Bind("Mix_Playing", api.Playing, why);
    ok &= lib.Bind("Mix_Paused", api.Paused, why);
    ok &= lib.Bind("Mix_Pause", api.Pause, why);
    ok &= lib.Bind("Mix_Resume", api.Resume, why);
    ok &= lib.Bind("Mix_RegisterEffect", api.RegisterEffect, why);
    ok &= lib.Bind("Mix_UnregisterEffect", api.UnregisterEffect, why);
    loaded = ok;
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &api;
}

}  // namespace engine
