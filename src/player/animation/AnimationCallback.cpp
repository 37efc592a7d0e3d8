#include "player/animation/AnimationCallback.h"

namespace cw {

void AnimationCallback::operator()(const engine::AnimationEvent& event) const {
  if (!function_) return;
  if (operation_ && !target_) return;  // bound to an object that is gone
  function_(event);
}

bool AnimationCallback::operator==(const AnimationCallback& other) const {
  if (!function_ || !other.function_) return false;
  if (operation_ || other.operation_) {
    return operation_ == other.operation_ && target_.id() == other.target_.id() &&
           operationName_ == other.operationName_;
  }
  return serial_ == other.serial_;
}

long AnimationCallback::NextSerial() {
  static long last = 0;  // main thread only, as is every animation event
  return ++last;
}

}  // namespace cw
