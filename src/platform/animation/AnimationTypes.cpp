#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
  AnimationClip::RegisterLoader();
  AnimatorController::RegisterLoader();
  ComponentRegistry::Register<Animator>("Animator").Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace engine
