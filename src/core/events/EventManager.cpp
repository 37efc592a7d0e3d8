#include "core/events/EventManager.h"

#include <algorithm>
#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/object/TypeName.h"

namespace cw {
namespace {

std::shared_ptr<const EventManager::ListenerList> WithoutEmpty(const EventManager::ListenerList& list,
                                                               const IEventListener* alsoDrop = nullptr) {
  auto copy = std::make_shared<EventManager::ListenerList>();
  for (IEventListener* l : list)
    if (l && l != alsoDrop) copy->push_back(l);
  return copy;
}

}  // namespace

std::map<std::string, std::shared_ptr<const EventManager::ListenerList>, std::less<>>& EventManager::ListennerDictionary() {
  static std::map<std::string, std::shared_ptr<const ListenerList>, std::less<>> dictionary;
  EventQueue();
  return dictionary;
}

std::queue<std::shared_ptr<IEvent>>& EventManager::EventQueue() {
  static std::queue<std::shared_ptr<IEvent>> queue;
  return queue;
}

bool EventManager::AddListener(IEventListener* listener, std::string_view eventName) {
  if (!listener || eventName.empty()) return false;
  auto& dict = ListennerDictionary();
  auto it = dict.find(eventName);
  if (it == dict.end()) it = dict.emplace(std::string(eventName), std::make_shared<const ListenerList>()).first;
  auto fresh = WithoutEmpty(*it->second);
  if (std::ranges::find(*fresh, listener) != fresh->end()) {
    it->second = fresh;
    engine::Log::Warning(std::string("Event Manager: Listener: ") + engine::TypeName(typeid(*listener)) +
                         " is already in list for event: " + std::string(eventName));
    return false;
  }
  auto appended = std::make_shared<ListenerList>(*fresh);
  appended->push_back(listener);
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
  // Hold the list current at the start: handlers may replace it meanwhile.
  std::shared_ptr<const ListenerList> snapshot = it->second;
  for (IEventListener* listener : *snapshot)
    if (listener) listener->HandleEvent(evt);
  auto again = dict.find(evt.GetEventName());
  again->second = WithoutEmpty(*again->second);
  return true;
}

}  // namespace cw
