// AnimatorStateTransition: a move from one state (or from any state) to another, taken when all
// its conditions hold and, with hasExitTime, the source state's normalised time reaches exitTime.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace engine {

struct AnimatorStateTransition {
  std::string destination;
  int destinationIndex = -1;  // into the controller's states
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // cross-fade, seconds
  bool canTransitionToSelf = false;  // any-state transitions only
};

}  // namespace engine
