#include "player/animation/MulticastAnimationCallback.h"

#include <algorithm>

namespace cw {

bool MulticastAnimationCallback::Contains(const AnimationCallback& callback) const {
  return std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end();
}

void MulticastAnimationCallback::Add(AnimationCallback callback) {
  if (callback) callbacks_.push_back(std::move(callback));
}

void MulticastAnimationCallback::operator()(const engine::AnimationEvent& event) const {
  // A callback may register more at this frame; they join the entry, not this pass.
  const std::vector<AnimationCallback> pass = callbacks_;
  for (const AnimationCallback& callback : pass) callback(event);
}

}  // namespace cw
