// CameraDepthTexture: asks its object's camera for a depth texture (the Depth flag of its
// depthTextureMode, other flags kept) as it wakes. PlayerCamera adds it to the follow camera.
#pragma once

#include "platform/object/Component.h"

namespace cw {

class CameraDepthTexture : public engine::Component {
 public:
  static void Register();

  void Awake() override;
};

}  // namespace cw
