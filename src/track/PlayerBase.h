// PlayerBase: the base of the player character and of the characters standing on the track. It
// holds the character's animator, found on the object or below it when the object wakes.
#pragma once

#include "core/events/BaseEvent.h"
#include "platform/animation/Animator.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class PlayerBase : public BaseEvent {
 public:
  engine::ObjectRef<engine::Animator> PAnimator;

  static void Register();

  // The character's model (and its animator) is a child of the object: look there too.
  void Awake() override;
};

}  // namespace cw
