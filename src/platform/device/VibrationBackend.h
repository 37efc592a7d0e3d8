// VibrationBackend: the hardware half of Vibration, one per platform: a game controller's rumble
// on the desktop (VibrationBackend.cpp), navigator.vibrate in the browser
// (VibrationBackendWeb.cpp). The counting and the limits are Vibration's, written once.
#pragma once

#include <string>

namespace engine {

class VibrationBackend {
 public:
  // Shakes for milliseconds (1 to 10000); true when the hardware took the request.
  static bool Rumble(int milliseconds);
  // What shakes: the controller's name, or empty.
  static std::string DeviceName();
  // Lets go of the hardware (engine shutdown).
  static void Shutdown();
};

}  // namespace engine
