/*
 * Finds a game controller that can rumble, keeps it open and shakes it on request. SDL's
 * controller subsystem starts with the first Rumble, and the open handle is reused until the
 * controller is detached, when the next Rumble searches again.
 */
#include "platform/device/VibrationBackend.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace engine {
namespace {
bool g_subsystem = false;
// Set when the subsystem fails to start, so later requests give up at once instead of retrying and
// logging again; Shutdown clears it.
bool g_subsystemFailed = false;
SDL_GameController* g_controller = nullptr;

// The controller to rumble: the open one while attached, else the first attached one that rumbles.
SDL_GameController* Controller() {
  if (g_controller && SDL_GameControllerGetAttached(g_controller)) return g_controller;
  if (g_controller) {
    SDL_GameControllerClose(g_controller);
    g_controller = nullptr;
  }
  if (!g_subsystem) {
    if (g_subsystemFailed) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      g_subsystemFailed = true;
      Log::Info(std::string("Vibration: no game controller support (") + SDL_GetError() + ")");
      return nullptr;
    }
    g_subsystem = true;
  }
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    if (SDL_GameControllerHasRumble(c)) {
      g_controller = c;
      const char* name = SDL_GameControllerName(c);
      Log::Info(std::string("Vibration: rumbles controller \"") + (name ? name : "unnamed") + "\"");
      return c;
    }
    SDL_GameControllerClose(c);
  }
  return nullptr;
}
}  // namespace

bool VibrationBackend::Rumble(int milliseconds) {
  SDL_GameController* c = Controller();
  // The low-frequency motor gets 0xC000 of 0xFFFF, about 75 %, the high-frequency one full
  // strength.
  return c && SDL_GameControllerRumble(c, 0xC000, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0;
}

std::string VibrationBackend::DeviceName() {
  // Asking for the name never starts SDL or searches, so it is empty until a Rumble has found a
  // controller.
  if (!g_controller) return {};
  const char* name = SDL_GameControllerName(g_controller);
  return name ? name : "";
}

void VibrationBackend::Shutdown() {
  // The controller is closed before its subsystem quits.
  if (g_controller) SDL_GameControllerClose(g_controller);
  g_controller = nullptr;
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_subsystem = g_subsystemFailed = false;
}

}  // namespace engine
