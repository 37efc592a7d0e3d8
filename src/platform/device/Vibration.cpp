#include "platform/device/Vibration.h"

namespace engine {
namespace {
int g_requests = 0;
int g_lastMilliseconds = 0;
}  // namespace

void Vibration::Vibrate(int milliseconds) {
  ++g_requests;
  g_lastMilliseconds = milliseconds;
}

int Vibration::RequestCount() { return g_requests; }
int Vibration::LastMilliseconds() { return g_lastMilliseconds; }
void Vibration::Reset() { g_requests = g_lastMilliseconds = 0; }

}  // namespace engine
