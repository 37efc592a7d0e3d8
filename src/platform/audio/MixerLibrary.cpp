#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

template <class F>
bool Bind(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string("SDL_mixer has no ") + name;
  return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static MixerLibrary api;
  static std::string why;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the process, as a linked library would be.
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* text = dlerror();
      why = text ? text : "libSDL2_mixer-2.0.so.0 cannot be loaded";
      return;
    }
    bool ok = true;
    ok &= Bind(handle, "Mix_OpenAudio", api.OpenAudio, why);
    ok &= Bind(handle, "Mix_CloseAudio", api.CloseAudio, why);
    ok &= Bind(handle, "Mix_QuerySpec", api.QuerySpec, why);
    ok &= Bind(handle, "Mix_AllocateChannels", api.AllocateChannels, why);
    ok &= Bind(handle, "Mix_GroupAvailable", api.GroupAvailable, why);
    ok &= Bind(handle, "Mix_QuickLoad_RAW", api.QuickLoad_RAW, why);
    ok &= Bind(handle, "Mix_FreeChunk", api.FreeChunk, why);
    ok &= Bind(handle, "Mix_GetChunk", api.GetChunk, why);
    ok &= Bind(handle, "Mix_PlayChannel", api.PlayChannel, why);
    ok &= Bind(handle, "Mix_HaltChannel", api.HaltChannel, why);
    ok &= Bind(handle, "Mix_ExpireChannel", api.ExpireChannel, why);
    ok &= Bind(handle, "Mix_Volume", api.Volume, why);
    ok &= Bind(handle, "Mix_Playing", api.Playing, why);
    ok &= Bind(handle, "Mix_Paused", api.Paused, why);
    ok &= Bind(handle, "Mix_Pause", api.Pause, why);
    ok &= Bind(handle, "Mix_Resume", api.Resume, why);
    ok &= Bind(handle, "Mix_RegisterEffect", api.RegisterEffect, why);
    ok &= Bind(handle, "Mix_UnregisterEffect", api.UnregisterEffect, why);
    loaded = ok;
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &api;
}

}  // namespace engine
