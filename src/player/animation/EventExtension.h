// EventExtension: the entry points for calling code at frames of an animator's clips, without
// editing the clip assets:
//   EventExtension::SetTarget(animator, "一阶段走")->OnStart(callback);
//   EventExtension::SetTarget(animator, "一阶段左飞吻", 18)->OnProcess(callback);
// SetTarget always returns a configuration; when the clip cannot be found (logged) it is one
// whose registrations do nothing and return null, so a chain of registrations on a clip that may
// be missing checks each result before going on.
#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/Animator.h"
#include "player/animation/EventConfig_A.h"
#include "player/animation/EventConfig_B.h"

namespace cw {

class EventExtension {
 public:
  // For the clip's start and completion.
  static std::shared_ptr<EventConfig_A> SetTarget(engine::Animator* animator, std::string_view clipName);
  // For one frame of the clip.
  static std::shared_ptr<EventConfig_B> SetTarget(engine::Animator* animator, std::string_view clipName, int frame);

  // The 1-based frame of the first clip playing on the base layer: (floor(normalised time x n)
  // mod n) + 1 with n = the clip's whole frames. 0 when there is no animator, no clip playing, or
  // a clip shorter than one frame.
  static int GetFrame(const engine::Animator* animator);
};

}  // namespace cw
