// Ease: the easing curves of tweens. The numbers are what level data stores for an easing field,
// so new curves go at the end.
#pragma once

#include "platform/serialize/EnumNames.h"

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

// Level data and templates name an easing by its member name ("OutBack") or its number.
template <>
struct EnumNames<Ease> {
  static constexpr std::string_view type = "Ease";
  static constexpr EnumMember<Ease> members[] = {
      {Ease::Unset, "Unset"},
      {Ease::Linear, "Linear"},
      {Ease::InSine, "InSine"},
      {Ease::OutSine, "OutSine"},
      {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"},
      {Ease::OutQuad, "OutQuad"},
      {Ease::InOutQuad, "InOutQuad"},
      {Ease::InCubic, "InCubic"},
      {Ease::OutCubic, "OutCubic"},
      {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"},
      {Ease::OutQuart, "OutQuart"},
      {Ease::InOutQuart, "InOutQuart"},
      {Ease::InQuint, "InQuint"},
      {Ease::OutQuint, "OutQuint"},
      {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},
      {Ease::OutExpo, "OutExpo"},
      {Ease::InOutExpo, "InOutExpo"},
      {Ease::InCirc, "InCirc"},
      {Ease::OutCirc, "OutCirc"},
      {Ease::InOutCirc, "InOutCirc"},
      {Ease::InElastic, "InElastic"},
      {Ease::OutElastic, "OutElastic"},
      {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBack, "InBack"},
      {Ease::OutBack, "OutBack"},
      {Ease::InOutBack, "InOutBack"},
      {Ease::InBounce, "InBounce"},
      {Ease::OutBounce, "OutBounce"},
      {Ease::InOutBounce, "InOutBounce"},
  };
};

// The usual overshoot of the Back curves (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for a linear fraction t in [0, 1]. Every curve gives 0 at 0 and 1 at 1; Back
// and Elastic leave [0, 1] in between. overshoot only matters to the Back curves. An unknown value
// eases linearly.
float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
