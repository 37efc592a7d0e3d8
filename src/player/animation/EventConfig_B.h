// EventConfig_B: a configuration for one frame of a clip.
#pragma once

#include <memory>

#include "player/animation/BaseEventConfig.h"

namespace cw {

class EventConfig_B : public BaseEventConfig {
 public:
  EventConfig_B(std::shared_ptr<EventInfo> info, int frame) : BaseEventConfig(std::move(info), frame) {}

  // Registers at this configuration's frame. Returns this configuration, or null when it has no
  // registry entry.
  EventConfig_B* OnProcess(AnimationCallback callback);
};

}  // namespace cw
