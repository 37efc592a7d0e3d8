// Ease: the easing curves of tweens. The numbers are what level data stores for an easing field,
// so new curves go at the end.
#pragma once

namespace engine {

enum class Ease : int {
  Unset = 0,  // the tween takes the default (DOTween::defaultEaseType)
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
};

// The usual overshoot of the Back curves (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for a linear fraction t in [0, 1]. Every curve gives 0 at 0 and 1 at 1; Back
// and Elastic leave [0, 1] in between. overshoot only matters to the Back curves. An unknown value
// eases linearly.
float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
