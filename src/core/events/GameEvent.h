// GameEvent: the event record raised on the bus.
#pragma once

#include <any>
#include <string>

#include "core/events/IEvent.h"

namespace cw {

class GameEvent : public IEvent {
 public:
  GameEvent(std::string name, std::any data) : name(std::move(name)), data(std::move(data)) {}
  const std::string& GetEventName() const override { return name; }
  const std::any& GetEventInfo() const override { return data; }

  std::string name;
  std::any data;
};

}  // namespace cw
