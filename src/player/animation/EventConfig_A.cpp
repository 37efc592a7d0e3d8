/*
 * Maps the two ends of a clip onto frames for ConfigEvent.
 */
#include "player/animation/EventConfig_A.h"

namespace cw {

EventConfig_A* EventConfig_A::OnStart(AnimationCallback callback) {
  return ConfigEvent(0, std::move(callback)) ? this : nullptr;
}

EventConfig_A* EventConfig_A::OnCompleted(AnimationCallback callback) {
  // totalFrames is read from the entry, so the check cannot be left to ConfigEvent.
  if (!a_Event) return nullptr;
  return ConfigEvent(a_Event->totalFrames, std::move(callback)) ? this : nullptr;
}

}  // namespace cw
