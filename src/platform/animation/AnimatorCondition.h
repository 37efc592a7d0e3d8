// AnimatorCondition: one test of a transition on a parameter.
#pragma once

#include <string>

namespace engine {

// If/IfNot: a bool is true/false, a trigger is set/not set. Greater/Less: int and float.
// Equals/NotEquals: int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  std::string parameter;
  int parameterIndex = -1;  // into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

}  // namespace engine
