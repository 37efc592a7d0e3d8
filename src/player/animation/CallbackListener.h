// CallbackListener: the one receiver of the registry's animation events on an animator's object.
// EventExtension adds it when a callback is first registered for that animator; every event named
// "AnimatorEventCallBack" is handed to the callbacks the registry holds for this animator, the
// event's clip and the event's frame.
#pragma once

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class EventHandler;

class CallbackListener : public engine::Component {
 public:
  engine::ObjectRef<engine::Animator> animator;  // the own animator
  EventHandler* eventHandler = nullptr;          // the registry instance

  // Registers "CallbackListener" for scene files (it has no data fields).
  static void Register();

  void Awake() override;
  bool OnAnimationEvent(const engine::AnimationEvent& event) override;

  // Called for each registry event the animator's playback crosses.
  void AnimatorEventCallBack(const engine::AnimationEvent& event);
};

}  // namespace cw
