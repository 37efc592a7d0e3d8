// StageEndMultiple: one block of the row of score multipliers after the finish line: a pillar
// (the child "Cube", whose vertical scale is its height) labelled " ×N".
#pragma once

#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/ui/TextMesh.h"

namespace cw {

class StageEndMultiple : public engine::Component {
 public:
  int Multiple = 1;
  engine::ObjectRef<engine::TextMesh> TextMesh;  // found at start
  engine::ObjectRef<engine::Transform> CubeTr;   // found at start

  static void Register();

  void Start() override;
};

}  // namespace cw
