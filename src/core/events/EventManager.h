// EventManager: the global registry of the synchronous event bus. A raise calls every listener
// registered for the name, in registration order, before it returns. Lists are never changed in
// place: adding or removing stores a new list, so a change made by a handler during a dispatch
// applies from the next raise on. Entries hold listeners weakly: a listener destroyed during a
// dispatch (by an earlier handler, a scene load, DestroyImmediate) is skipped, never called.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/IEvent.h"
#include "core/events/IEventListener.h"

namespace cw {

class EventManager {
 public:
  // One registration: the listener and the watch on its life.
  struct Entry {
    IEventListener* listener = nullptr;
    engine::LifeToken::Watcher life;

    // The listener, or null once it has been destroyed.
    IEventListener* Live() const { return life.expired() ? nullptr : listener; }
  };
  using ListenerList = std::vector<Entry>;

  static bool AddListener(IEventListener* listener, std::string_view eventName);
  static void RemoveListener(IEventListener* listener, std::string_view eventName);
  // False when nobody ever registered for the name.
  static bool TriggerEvent(const IEvent& evt);

  // Name -> current list. Entries are replaced, never removed (but by Reset).
  static std::map<std::string, std::shared_ptr<const ListenerList>, std::less<>>& ListennerDictionary();

  // Forgets every name and listener: the registry as at process start, for a new engine run.
  static void Reset();
};

}  // namespace cw
