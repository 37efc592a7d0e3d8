// BaseEvent: a component that handles bus events, one handler per event name. It registers
// itself with the EventManager for each name it handles and deregisters when destroyed, so a
// destroyed component is never called; a disabled one still is.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/events/EventManager.h"
#include "core/events/GameBase.h"
#include "core/events/IEventListener.h"

namespace cw {

class BaseEvent : public GameBase, public IEventListener {
 public:
  using Handler = std::function<void(const std::any&)>;

  // Deregisters too, in case a subclass's OnDestroy forgot to call this one's.
  ~BaseEvent() override;

  bool HandleEvent(const IEvent& evt) override;
  void OnDestroy() override;

 protected:
  // The first handler registered for a name stays; a later one for the same name is ignored.
  void AddEventListener(const std::string& evtName, Handler call);
  void TriggerEvent(const std::string& evtName, std::any data = {});
  void RemoveEventListener();

  std::map<std::string, Handler, std::less<>> eventdics;

 private:
  void HandleEvent(std::string_view evtName, const std::any& data);
};

}  // namespace cw
