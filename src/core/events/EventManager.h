// EventManager: the global registry of the synchronous event bus. A raise calls every listener
// registered for the name, in registration order, before it returns. Lists are never changed in
// place: adding or removing stores a new list, so a change made by a handler during a dispatch
// applies from the next raise on.
#pragma once

#include <map>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/IEvent.h"
#include "core/events/IEventListener.h"

namespace cw {

class EventManager {
 public:
  using ListenerList = std::vector<IEventListener*>;

  static bool AddListener(IEventListener* listener, std::string_view eventName);
  static void RemoveListener(IEventListener* listener, std::string_view eventName);
  // False when nobody ever registered for the name.
  static bool TriggerEvent(const IEvent& evt);

  // Name -> current list. Entries are replaced, never removed.
  static std::map<std::string, std::shared_ptr<const ListenerList>, std::less<>>& ListennerDictionary();

 private:
  // Created with the registry; nothing enqueues into it.
  static std::queue<std::shared_ptr<IEvent>>& EventQueue();
};

}  // namespace cw
