// IEventListener: something the event registry can call. Each listener carries a life token, so
// the registry notices a listener that was destroyed while a raise was under way and skips it.
#pragma once

#include "core/events/IEvent.h"
#include "platform/object/LifeToken.h"

namespace cw {

class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual bool HandleEvent(const IEvent& evt) = 0;

  // Expires when this listener is destroyed.
  engine::LifeToken::Watcher ListenerLife() const { return life_.Watch(); }

 private:
  engine::LifeToken life_;
};

}  // namespace cw
