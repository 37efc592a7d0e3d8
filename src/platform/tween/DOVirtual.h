// DOVirtual: tweens that animate no object: a value handed to a callback, and a delayed call.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

class DOVirtual {
 public:
  // Runs a value from from to to over duration, passing each frame's value to onVirtualUpdate.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
  // Calls callback once after delay seconds (unscaled time unless ignoreTimeScale is false).
  static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
  // The value at a fraction of the way with an easing curve.
  static float EasedValue(float from, float to, float lifetimePercentage, Ease ease);
};

}  // namespace engine
