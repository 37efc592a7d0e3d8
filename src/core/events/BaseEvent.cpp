/*
 * Maps event names to handlers and keeps that map in step with the EventManager registry. A raise
 * reaches the public HandleEvent, which unpacks the event for the private lookup by name.
 * Destruction empties both sides.
 */
#include "core/events/BaseEvent.h"

#include "core/events/GameEvent.h"

namespace cw {

void BaseEvent::AddEventListener(const std::string& evtName, Handler call) {
  if (eventdics.contains(evtName)) return;
  eventdics.emplace(evtName, std::move(call));
  EventManager::AddListener(this, evtName);
}

void BaseEvent::TriggerEvent(const std::string& evtName, std::any data) {
  EventManager::TriggerEvent(GameEvent(evtName, std::move(data)));
}

// The result is false whether or not a handler ran.
bool BaseEvent::HandleEvent(const IEvent& evt) {
  HandleEvent(evt.GetEventName(), evt.GetEventInfo());
  return false;
}

void BaseEvent::HandleEvent(std::string_view evtName, const std::any& data) {
  auto it = eventdics.find(evtName);
  if (it != eventdics.end() && it->second) {
    Handler handler = it->second;  // the handler may deregister and clear the table
    handler(data);
  }
}

// Clearing the map makes a repeat call harmless, as when OnDestroy is followed by the destructor.
void BaseEvent::RemoveEventListener() {
  for (const auto& [name, handler] : eventdics) EventManager::RemoveListener(this, name);
  eventdics.clear();
}

void BaseEvent::OnDestroy() { RemoveEventListener(); }

BaseEvent::~BaseEvent() { RemoveEventListener(); }

}  // namespace cw
