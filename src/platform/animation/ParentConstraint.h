// ParentConstraint: keeps its object at a bone's world pose times an offset, without being the
// bone's child. Outfits use it: one object per outfit holds its parts, so the outfit switches on
// and off as one while each part follows its bone. It runs after the animators (LateUpdate) and
// when it is enabled; the object's own scale is left alone.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"

namespace engine {

class ParentConstraint : public Component {
 public:
  ObjectRef<Transform> source;     // the bone followed; none leaves the object where it is
  Vector3 translationOffset{0, 0, 0};  // a point in the source's local space
  Vector3 rotationOffset{0, 0, 0};     // Euler degrees after the source's rotation

  // Places the object now.
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

  // Registers the type and its fields for scene files.
  static void Register();

 private:
  // The offset's rotation, worked out again only when the offset changes (every frame's Apply
  // asks for it).
  Vector3 offsetFor_{0, 0, 0};
  Quaternion offset_{1, 0, 0, 0};
  bool haveOffset_ = false;
};

}  // namespace engine
