// MulticastAnimationCallback: the callbacks registered at one frame of a clip, called in
// registration order as one. A copy is a snapshot: callbacks added while it is being called
// wait for the next time.
#pragma once

#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "player/animation/AnimationCallback.h"

namespace cw {

class MulticastAnimationCallback {
 public:
  MulticastAnimationCallback() = default;
  explicit MulticastAnimationCallback(AnimationCallback callback) { Add(std::move(callback)); }

  bool empty() const { return callbacks_.empty(); }
  explicit operator bool() const { return !empty(); }
  int size() const { return static_cast<int>(callbacks_.size()); }
  const std::vector<AnimationCallback>& callbacks() const { return callbacks_; }

  // True when an equal callback (same target and operation) is already in.
  bool Contains(const AnimationCallback& callback) const;
  // Appends; an empty callback is not added.
  void Add(AnimationCallback callback);

  void operator()(const engine::AnimationEvent& event) const;

 private:
  std::vector<AnimationCallback> callbacks_;
};

}  // namespace cw
