#include "core/events/EventManager.h"

#include <algorithm>
#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/object/TypeName.h"

namespace cw {
namespace {

// A copy without the entries of destroyed listeners (nor of alsoDrop).
std::shared_ptr<const EventManager::ListenerList> WithoutEmpty(const EventManager::ListenerList& list,
                                                               const IEventListener* alsoDrop = nullptr) {
  auto copy = std::make_shared<EventManager::ListenerList>();
  for (const EventManager::Entry& e : list)
    if (IEventListener* l = e.Live(); l && l != alsoDrop) copy->push_back(e);
  return copy;
}

}  // namespace

std::map<std::string, std::shared_ptr<const EventManager::ListenerList>, std::less<>>& EventManager::ListennerDictionary() {
  static std::map<std::string, std::shared_ptr<const ListenerList>, std::less<>> dictionary;
  return dictionary;
}

void EventManager::Reset() { ListennerDictionary().clear(); }

bool EventManager::AddListener(IEventListener* listener, std::string_view eventName) {
  if (!listener || eventName.empty()) return false;
  auto& dict = ListennerDictionary();
  auto it = dict.find(eventName);
  if (it == dict.end()) it = dict.emplace(std::string(eventName), std::make_shared<const ListenerList>()).first;
  auto fresh = WithoutEmpty(*it->second);
  const auto same = [listener](const Entry& e) { return e.listener == listener; };
  if (std::find_if(fresh->begin(), fresh->end(), same) != fresh->end()) {
    it->second = fresh;
    engine::Log::Warning(std::string("Event Manager: Listener: ") + engine::TypeName(typeid(*listener)) +
                         " is already in list for event: " + std::string(eventName));
    return false;
  }
  auto appended = std::make_shared<ListenerList>(*fresh);
  appended->push_back({listener, listener->ListenerLife()});
  it->second = std::move(appended);
  return true;
}

void EventManager::RemoveListener(IEventListener* listener, std::string_view eventName) {
  if (!listener || eventName.empty()) return;
  auto& dict = ListennerDictionary();
  auto it = dict.find(eventName);
  if (it == dict.end()) return;
  it->second = WithoutEmpty(*it->second, listener);
}

bool EventManager::TriggerEvent(const IEvent& evt) {
  auto& dict = ListennerDictionary();
  auto it = dict.find(evt.GetEventName());
  if (it == dict.end()) return false;
  // Hold the list current at the start: handlers may replace it meanwhile. Each entry is checked
  // just before its call, since an earlier handler may have destroyed that listener.
  std::shared_ptr<const ListenerList> snapshot = it->second;
  for (const Entry& entry : *snapshot)
    if (IEventListener* listener = entry.Live()) listener->HandleEvent(evt);
  // Drop the entries of listeners that went meanwhile. A list without any stays as it is: a copy
  // would hold the same entries. A handler may have reset the registry, and the name be gone.
  if (auto again = dict.find(evt.GetEventName()); again != dict.end()) {
    const ListenerList& now = *again->second;
    const auto gone = [](const Entry& e) { return e.Live() == nullptr; };
    if (std::any_of(now.begin(), now.end(), gone)) again->second = WithoutEmpty(now);
  }
  return true;
}

}  // namespace cw
