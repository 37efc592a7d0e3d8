// The browser's Vibration: navigator.vibrate, where the browser has it (phones; desktops
// mostly not). lastRumbled says whether the browser took the request.
#include <emscripten.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/device/Vibration.h"

namespace engine {
namespace {
int g_requests = 0;
int g_lastMilliseconds = 0;
bool g_lastRumbled = false;

// clang-format off
EM_JS(int, BrowserVibrate, (int milliseconds), {
  try {
    return (typeof navigator !== 'undefined' && navigator.vibrate && navigator.vibrate(milliseconds)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on
}  // namespace

void Vibration::Vibrate(int milliseconds) {
  ++g_requests;
  g_lastMilliseconds = milliseconds;
  g_lastRumbled = false;
  if (milliseconds <= 0 || Application::isHeadless()) return;
  g_lastRumbled = BrowserVibrate(std::min(milliseconds, 10000)) != 0;
}

int Vibration::RequestCount() { return g_requests; }
int Vibration::LastMilliseconds() { return g_lastMilliseconds; }
void Vibration::Reset() {
  g_requests = g_lastMilliseconds = 0;
  g_lastRumbled = false;
}

bool Vibration::lastRumbled() { return g_lastRumbled; }

std::string Vibration::controllerName() { return g_lastRumbled ? "navigator.vibrate" : ""; }

void Vibration::Shutdown() { g_lastRumbled = false; }

}  // namespace engine
