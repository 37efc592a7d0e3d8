/*
 * These helpers hold no state: they read the platform's clock, data path, screen height and
 * component registry at each call. The day count builds on the time stamp in seconds.
 */
#include "util/TarvekHelper.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/math/MathUtil.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Clock.h"

namespace cw {

// Halves go to the even neighbour: 2.5 s gives 2 and 3.5 s gives 4.
std::int64_t TarvekHelper::GetTimeStamp(bool bflag) {
  const double seconds = engine::Clock::UtcNowSeconds();
  return static_cast<std::int64_t>(engine::math::RoundHalfToEven(bflag ? seconds : seconds * 1000.0));
}

// A time one second ago already counts as 1 day, the current second as 0.
std::int32_t TarvekHelper::GetDays(std::int64_t time) {
  const float days = static_cast<float>(static_cast<double>(GetTimeStamp(true) - time) / 86400.0);
  return static_cast<std::int32_t>(std::ceil(days));
}

// On a screen 1920 high, 667 becomes 667 / 1334 * 1920 = 960.
std::int32_t TarvekHelper::ReviseValuesY(float value) {
  const float scaled = value / static_cast<float>(kDesignHeight) * static_cast<float>(engine::Screen::height());
  return static_cast<std::int32_t>(scaled);
}

// On Android the file is an entry inside the package, hence the jar address. relativePath goes in
// without a leading slash.
std::string TarvekHelper::GetStreamingFilePath(std::string_view relativePath) {
  const std::string data = engine::Application::dataPath().string();
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
      return "jar:file://" + data + "!/assets/" + std::string(relativePath);
    case engine::RuntimePlatform::IPhonePlayer:
      return "file://" + data + "/Raw/" + std::string(relativePath);
    default:
      return "file://" + data + "/StreamingAssets/" + std::string(relativePath);
  }
}

const engine::ComponentType* TarvekHelper::GetType(std::string_view typeName) { return engine::ComponentRegistry::Find(typeName); }

}  // namespace cw
