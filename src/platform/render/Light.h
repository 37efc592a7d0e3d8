// Light: the directional key light. It shines along its object's +z. The first enabled light
// lights the Lit materials; there is one per scene.
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"

namespace engine {

class Light : public Component {
 public:
  Light();
  ~Light() override;

  Vector4 color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;

  Vector3 direction() const;
  // The first enabled light on an active object, or null.
  static Light* Main();

  // Registers "Light" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
