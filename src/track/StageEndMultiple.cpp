#include "track/StageEndMultiple.h"

#include <string>

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void StageEndMultiple::Register() {
  engine::ComponentRegistry::Register<StageEndMultiple>("StageEndMultiple")
      .Field("Multiple", &StageEndMultiple::Multiple)
      .Field("TextMesh", &StageEndMultiple::TextMesh)
      .Field("CubeTr", &StageEndMultiple::CubeTr);
}

void StageEndMultiple::Start() {
  TextMesh = gameObject().GetComponentInChildren<engine::TextMesh>();
  CubeTr = {};
  // Only a direct child: a "Cube" deeper down belongs to some decoration, not the pillar.
  for (engine::Transform* child : transform().children()) {
    if (child->gameObject().name() == "Cube") {
      CubeTr = child;
      break;
    }
  }
  // A space, the multiplication sign (U+00D7), the number.
  if (engine::TextMesh* label = TextMesh.Get()) label->text = " \u00d7" + std::to_string(Multiple);
}

}  // namespace cw
