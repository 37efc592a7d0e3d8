/*
 * Turns vibration requests into rumble on one game controller. Vibrate records the request first,
 * then asks Controller for a device, which starts SDL's controller support on first need and keeps
 * the chosen controller open for later requests. Shutdown undoes both, and a later Vibrate can
 * start them again.
 */
#include "platform/device/Vibration.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/log/Log.h"

namespace engine {
namespace {
int g_requests = 0;
int g_lastMilliseconds = 0;
bool g_lastRumbled = false;
bool g_subsystem = false;
// Remembers a failed start, so later requests neither retry nor log it again until Shutdown clears
// it.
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
    // Controllers without rumble are closed at once, so a single handle at most stays open.
    SDL_GameControllerClose(c);
  }
  return nullptr;
}
}  // namespace

void Vibration::Vibrate(int milliseconds) {
  ++g_requests;
  g_lastMilliseconds = milliseconds;
  g_lastRumbled = false;
  if (milliseconds <= 0 || Application::isHeadless()) return;
  if (SDL_GameController* c = Controller()) {
    // Long requests are capped: 25000 becomes 10000. The early return has ruled out negatives,
    // which the unsigned cast would turn into huge times.
    const Uint32 ms = static_cast<Uint32>(std::min(milliseconds, 10000));
    g_lastRumbled = SDL_GameControllerRumble(c, 0xC000, 0xFFFF, ms) == 0;
  }
}

int Vibration::RequestCount() { return g_requests; }
int Vibration::LastMilliseconds() { return g_lastMilliseconds; }
// Clears the records only; the controller stays open.
void Vibration::Reset() {
  g_requests = g_lastMilliseconds = 0;
  g_lastRumbled = false;
}

bool Vibration::lastRumbled() { return g_lastRumbled; }

std::string Vibration::controllerName() {
  if (!g_controller) return {};
  const char* name = SDL_GameControllerName(g_controller);
  return name ? name : "";
}

void Vibration::Shutdown() {
  // The controller is closed while its subsystem is still running.
  if (g_controller) SDL_GameControllerClose(g_controller);
  g_controller = nullptr;
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_subsystem = g_subsystemFailed = false;
  g_lastRumbled = false;
}

}  // namespace engine
