// SceneWriter: the inverse of SceneReader for live objects, used to copy them. References into
// the copied subtree are written as paths, so the copy points at its own parts. Enumerations that
// name their members are written by name, as authored files give them.
#pragma once

#include "platform/serialize/ReadContext.h"

namespace engine {

class GameObject;

class SceneWriter {
 public:
  static Json WriteObject(const GameObject& object, WriteContext& ctx);
  // Whether a copy of parent takes child along: not when the child alone is being destroyed.
  static bool IncludesChild(const GameObject& parent, const GameObject& child);
};

}  // namespace engine
