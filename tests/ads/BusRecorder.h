// BusRecorder: listens to bus events by name and keeps what was raised, in order.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/events/EventManager.h"
#include "core/events/IEventListener.h"

namespace cw::test {

class BusRecorder : public IEventListener {
 public:
  explicit BusRecorder(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_) EventManager::AddListener(this, n);
  }
  ~BusRecorder() override {
    for (const auto& n : names_) EventManager::RemoveListener(this, n);
  }
  bool HandleEvent(const IEvent& evt) override {
    raised.push_back(evt.GetEventName());
    payloads.push_back(evt.GetEventInfo());
    return false;
  }
  std::vector<std::string> raised;
  std::vector<std::any> payloads;

 private:
  std::vector<std::string> names_;
};

}  // namespace cw::test
