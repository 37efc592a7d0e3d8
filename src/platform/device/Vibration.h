// Vibration: the device's vibration service. This desktop build has no vibrator yet: a request
// is counted (tests and QA read the count) and otherwise does nothing.
#pragma once

namespace engine {

class Vibration {
 public:
  static void Vibrate(int milliseconds);
  static int RequestCount();
  static int LastMilliseconds();
  static void Reset();
};

}  // namespace engine
