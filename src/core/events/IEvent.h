// IEvent: an event on the bus, a name and one untyped payload.
#pragma once

#include <any>
#include <string>

namespace cw {

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual const std::string& GetEventName() const = 0;
  // The payload; empty when the event carries none. Handlers unbox it with std::any_cast,
  // which throws std::bad_any_cast for another type.
  virtual const std::any& GetEventInfo() const = 0;
};

}  // namespace cw
