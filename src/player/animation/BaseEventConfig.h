// BaseEventConfig: what EventExtension::SetTarget hands back: one (animator, clip) entry of the
// registry and the frame being addressed. Registrations go through ConfigEvent; a configuration
// without an entry (the clip was not found) registers nothing and answers none. The
// pass-throughs set the animator's parameters and return it (none without an animator).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectRef.h"
#include "player/animation/AnimationCallback.h"
#include "player/animation/EventInfo.h"

namespace cw {

class BaseEventConfig {
 public:
  virtual ~BaseEventConfig() = default;

  // Gives the event recorded at this configuration's frame these parameters and rewrites the
  // clip's events from the registry's records (EventHandler::ResignEvent), which drops events of
  // other functions the clip carried. Returns the entry's animator; without an entry, the
  // configuration's animator, untouched.
  engine::Animator* SetParms(std::string s, int i, float f, engine::Object* o);

  engine::Animator* SetBool(std::string_view name, bool value);
  engine::Animator* SetBool(int id, bool value);
  engine::Animator* SetFloat(int id, float value);
  engine::Animator* SetFloat(std::string_view name, float value);
  engine::Animator* SetFloat(int id, float value, float dampTime, float deltaTime);
  engine::Animator* SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  engine::Animator* SetTrigger(int id);
  engine::Animator* SetTrigger(std::string_view name);

  int keyFrame() const { return _keyFrame; }
  const std::shared_ptr<EventInfo>& eventInfo() const { return a_Event; }
  engine::Animator* animator() const { return _animator.Get(); }

 protected:
  BaseEventConfig(std::shared_ptr<EventInfo> info, int keyFrame);

  // Registers callback at frame (see EventHandler); false when there is no entry. A missing
  // callback registers nothing; the same callback twice at one frame is warned about and kept once.
  bool ConfigEvent(int frame, AnimationCallback callback);

  int _keyFrame = -1;
  std::shared_ptr<EventInfo> a_Event;
  engine::ObjectRef<engine::Animator> _animator;
};

}  // namespace cw
