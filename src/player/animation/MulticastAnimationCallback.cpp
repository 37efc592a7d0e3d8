#include "player/animation/MulticastAnimationCallback.h"

#include <algorithm>

namespace cw {

const std::vector<AnimationCallback>& MulticastAnimationCallback::callbacks() const {
  static const std::vector<AnimationCallback> kNone;
  return callbacks_ ? *callbacks_ : kNone;
}

bool MulticastAnimationCallback::Contains(const AnimationCallback& callback) const {
  const auto& list = callbacks();
  return std::find(list.begin(), list.end(), callback) != list.end();
}

void MulticastAnimationCallback::Add(AnimationCallback callback) {
  if (!callback) return;
  if (!callbacks_) callbacks_ = std::make_shared<std::vector<AnimationCallback>>();
  else if (callbacks_.use_count() > 1) callbacks_ = std::make_shared<std::vector<AnimationCallback>>(*callbacks_);
  callbacks_->push_back(std::move(callback));
}

void MulticastAnimationCallback::operator()(const engine::AnimationEvent& event) const {
  // A callback may register more at this frame, or end the entry itself: the pass holds the
  // list it started with, and what is added goes to a copy.
  const std::shared_ptr<const std::vector<AnimationCallback>> pass = callbacks_;
  if (!pass) return;
  for (const AnimationCallback& callback : *pass) callback(event);
}

}  // namespace cw
