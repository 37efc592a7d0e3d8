// IEventListener: something the event registry can call.
#pragma once

#include "core/events/IEvent.h"

namespace cw {

class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual bool HandleEvent(const IEvent& evt) = 0;
};

}  // namespace cw
