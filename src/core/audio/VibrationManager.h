// VibrationManager: a short device vibration, when the player has vibration on.
#pragma once

namespace cw {

class VibrationManager {
 public:
  // Nothing for 0 milliseconds or with vibration off.
  static void Vibrate(int num);
};

}  // namespace cw
