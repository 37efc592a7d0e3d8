/*
 * Passes nonzero lengths on to the device while GameData has vibration on.
 */
#include "core/audio/VibrationManager.h"

#include "core/data/GameData.h"
#include "platform/device/Vibration.h"

namespace cw {

void VibrationManager::Vibrate(int num) {
  if (num != 0 && GameData::IsVibrate()) engine::Vibration::Vibrate(num);
}

}  // namespace cw
