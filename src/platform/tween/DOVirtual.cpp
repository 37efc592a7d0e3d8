/*
 * Builds on the tween list without needing a target object. Float animates a private value, while
 * DelayedCall registers a core that changes nothing and uses its completion as the timer.
 */
#include "platform/tween/DOVirtual.h"

#include <memory>

#include "platform/math/MathUtil.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenCore.h"

namespace engine {
namespace {

// A tween of nothing but time: it only waits and calls back.
class IntervalCore : public detail::TweenCore {
 public:
  // A negative or NaN delay becomes 0.
  explicit IntervalCore(float seconds) : seconds_(seconds > 0 ? seconds : 0) { ease = Ease::Linear; }

 protected:
  void ApplyLoop(double, int) override {}
  float LoopLength() const override { return seconds_; }

 private:
  float seconds_;
};

}  // namespace

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
  // Getter and setter are separate closures, so they share this heap value, which lives as long as
  // either does. The getter first reads from.
  auto value = std::make_shared<float>(from);
  return DOTween::To([value] { return *value; },
                     [value, update = std::move(onVirtualUpdate)](const float& v) {
                       *value = v;
                       if (update) update(v);
                     },
                     to, duration);
}

Tween DOVirtual::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  auto core = std::make_shared<IntervalCore>(delay);
  core->onComplete = std::move(callback);
  core->realTime = ignoreTimeScale;
  detail::RegisterTween(core);
  return Tween(core);
}

float DOVirtual::EasedValue(float from, float to, float lifetimePercentage, Ease ease) {
  // Not clamped to the range: a curve that overshoots returns values beyond to.
  return from + (to - from) * EaseEvaluate(ease, lifetimePercentage);
}

}  // namespace engine
