// A vibration request reaches the device only with vibration on and a non-zero duration.
#include "core/audio/VibrationManager.h"

#include <gtest/gtest.h>

#include "core/data/GameData.h"
#include "platform/device/Vibration.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

TEST(VibrationManagerTest, VibratesOnlyWhenEnabledAndForSomeTime) {
  test::TestEngine engine;
  VibrationManager::Vibrate(100);
  EXPECT_EQ(engine::Vibration::RequestCount(), 1);
  EXPECT_EQ(engine::Vibration::LastMilliseconds(), 100);
  VibrationManager::Vibrate(0);
  EXPECT_EQ(engine::Vibration::RequestCount(), 1);
  GameData::IsVibrate(false);
  VibrationManager::Vibrate(100);
  EXPECT_EQ(engine::Vibration::RequestCount(), 1);
}

}  // namespace
}  // namespace cw
