/*
 * Records each vibration request, then passes on to VibrationBackend only those that ask for a
 * positive time outside a headless run.
 */
#include "platform/device/Vibration.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/device/VibrationBackend.h"

namespace engine {
namespace {
int g_requests = 0;
int g_lastMilliseconds = 0;
bool g_lastRumbled = false;
}  // namespace

void Vibration::Vibrate(int milliseconds) {
  ++g_requests;
  g_lastMilliseconds = milliseconds;
  g_lastRumbled = false;
  // The request is already recorded here, so a zero or headless one still counts and leaves
  // lastRumbled false.
  if (milliseconds <= 0 || Application::isHeadless()) return;
  // A request for 15000 is remembered as 15000 but reaches the backend as 10000.
  g_lastRumbled = VibrationBackend::Rumble(std::min(milliseconds, 10000));
}

int Vibration::RequestCount() { return g_requests; }
int Vibration::LastMilliseconds() { return g_lastMilliseconds; }
void Vibration::Reset() {
  g_requests = g_lastMilliseconds = 0;
  g_lastRumbled = false;
}

bool Vibration::lastRumbled() { return g_lastRumbled; }

std::string Vibration::controllerName() { return VibrationBackend::DeviceName(); }

void Vibration::Shutdown() {
  VibrationBackend::Shutdown();
  g_lastRumbled = false;
}

}  // namespace engine
