// MulticastAnimationCallback: the callbacks registered at one frame of a clip, called in
// registration order as one. A copy is a snapshot: callbacks added while it is being called
// wait for the next time. Copies share the list until one of them adds to it, so taking and
// calling a copy in a frame allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "player/animation/AnimationCallback.h"

namespace cw {

class MulticastAnimationCallback {
 public:
  MulticastAnimationCallback() = default;
  explicit MulticastAnimationCallback(AnimationCallback callback) { Add(std::move(callback)); }

  bool empty() const { return !callbacks_ || callbacks_->empty(); }
  explicit operator bool() const { return !empty(); }
  int size() const { return callbacks_ ? static_cast<int>(callbacks_->size()) : 0; }
  const std::vector<AnimationCallback>& callbacks() const;

  // True when an equal callback (same target and operation) is already in.
  bool Contains(const AnimationCallback& callback) const;
  // Appends; an empty callback is not added.
  void Add(AnimationCallback callback);

  void operator()(const engine::AnimationEvent& event) const;

 private:
  // Shared with copies and with a call in progress; copied before a change while shared.
  std::shared_ptr<std::vector<AnimationCallback>> callbacks_;
};

}  // namespace cw
