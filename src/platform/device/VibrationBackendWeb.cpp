// The browser's VibrationBackend: navigator.vibrate, where the browser has it (phones; desktops
// mostly not).
#include <emscripten.h>

#include "platform/device/VibrationBackend.h"

namespace engine {
namespace {
bool g_took = false;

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

bool VibrationBackend::Rumble(int milliseconds) {
  g_took = BrowserVibrate(milliseconds) != 0;
  return g_took;
}

std::string VibrationBackend::DeviceName() { return g_took ? "navigator.vibrate" : ""; }

void VibrationBackend::Shutdown() { g_took = false; }

}  // namespace engine
