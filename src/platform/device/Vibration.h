// Vibration: the device's vibration service. On the desktop a game controller's rumble stands in
// for the phone's vibrator: the first attached controller that can rumble shakes for the given
// time; without one (or in headless runs) a request does nothing. Every request is counted, so
// tests and QA can see what the game asked for whatever the hardware.
#pragma once

#include <string>

namespace engine {

class Vibration {
 public:
  static void Vibrate(int milliseconds);
  static int RequestCount();
  static int LastMilliseconds();
  static void Reset();

  // Whether the last request reached a controller's rumble; its name, or empty.
  static bool lastRumbled();
  static std::string controllerName();
  // Closes the controller and its SDL subsystem (engine shutdown).
  static void Shutdown();
};

}  // namespace engine
