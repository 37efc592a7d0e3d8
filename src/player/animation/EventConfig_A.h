// EventConfig_A: a configuration for a clip's start (frame 0) and completion (frame totalFrames).
#pragma once

#include <memory>

#include "player/animation/BaseEventConfig.h"

namespace cw {

class EventConfig_A : public BaseEventConfig {
 public:
  explicit EventConfig_A(std::shared_ptr<EventInfo> info) : BaseEventConfig(std::move(info), -1) {}

  // Each returns this configuration, or null when it has no registry entry.
  EventConfig_A* OnStart(AnimationCallback callback);
  EventConfig_A* OnCompleted(AnimationCallback callback);
};

}  // namespace cw
