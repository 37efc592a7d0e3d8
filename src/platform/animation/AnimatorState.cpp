/*
 * Decides whether a state repeats: its own setting wins over the clip's flag.
 */
#include "platform/animation/AnimatorState.h"

#include "platform/animation/AnimationClip.h"

namespace engine {

bool AnimatorState::looping() const {
  if (loop) return *loop;
  return clip && clip->isLooping();
}

}  // namespace engine
