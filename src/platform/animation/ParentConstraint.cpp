#include "platform/animation/ParentConstraint.h"

#include <cstring>

#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

void ParentConstraint::Apply() {
  Transform* bone = source.Get();
  if (!bone) return;
  if (!haveOffset_ || std::memcmp(&offsetFor_, &rotationOffset, sizeof(Vector3)) != 0) {
    offsetFor_ = rotationOffset;
    offset_ = math::Euler(rotationOffset);
    haveOffset_ = true;
  }
  // The offset is in the bone's space, so a character scaled as a whole keeps its outfit in place.
  transform().SetPositionAndRotation(bone->TransformPoint(translationOffset), bone->rotation() * offset_);
}

void ParentConstraint::Register() {
  ComponentRegistry::Register<ParentConstraint>("ParentConstraint")
      .Field("source", &ParentConstraint::source)
      .Field("translationOffset", &ParentConstraint::translationOffset)
      .Field("rotationOffset", &ParentConstraint::rotationOffset);
}

}  // namespace engine
