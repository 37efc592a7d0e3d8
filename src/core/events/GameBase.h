// GameBase: the base component of every event-aware component. Its frame hooks are the
// engine's (all empty here); subclasses override the ones they need.
#pragma once

#include "platform/object/Component.h"

namespace cw {

class GameBase : public engine::Component {
 public:
  // The engine's instance id of this component.
  int InstanceId() const { return GetInstanceID(); }
};

}  // namespace cw
