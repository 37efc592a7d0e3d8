// AnimatorClipInfo: a clip an animator is playing and the weight it has in the pose (1 unless
// a cross-fade is under way).
#pragma once

#include <memory>

namespace engine {

class AnimationClip;

struct AnimatorClipInfo {
  std::shared_ptr<AnimationClip> clip;
  float weight = 0;
};

}  // namespace engine
