/*
 * Registers the base component with its animator field, and fills that field by a search when the
 * object wakes.
 */
#include "track/PlayerBase.h"

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void PlayerBase::Register() {
  engine::ComponentRegistry::Register<PlayerBase>("PlayerBase").Field("PAnimator", &PlayerBase::PAnimator);
}

void PlayerBase::Awake() { PAnimator = gameObject().GetComponentInChildren<engine::Animator>(); }

}  // namespace cw
