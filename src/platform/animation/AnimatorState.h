// AnimatorState: a named state of a controller, playing one clip at a speed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimatorStateTransition.h"

namespace engine {

class AnimationClip;

struct AnimatorState {
  std::string name;
  int nameHash = 0;      // Animator::StringToHash(name)
  int fullPathHash = 0;  // Animator::StringToHash("Base Layer." + name)
  std::string clipPath;  // resource path, empty for a state without a clip
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  std::optional<bool> loop;  // overrides the clip's loop flag when set
  std::vector<AnimatorStateTransition> transitions;  // checked in this order

  bool looping() const;
};

}  // namespace engine
