/*
 * Calls each class's own registration function in turn, the two asset loaders before the two
 * component types that scene files name.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ParentConstraint.h"

namespace engine {

void RegisterAnimationTypes() {
  AnimationClip::RegisterLoader();
  AnimatorController::RegisterLoader();
  Animator::Register();
  ParentConstraint::Register();
}

}  // namespace engine
