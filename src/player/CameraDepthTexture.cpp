/*
 * Switches on the depth texture of the camera beside it once, in Awake, so a camera added to the
 * object afterwards is not marked.
 */
#include "player/CameraDepthTexture.h"

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void CameraDepthTexture::Register() { engine::ComponentRegistry::Register<CameraDepthTexture>("CameraDepthTexture"); }

void CameraDepthTexture::Awake() {
  if (auto* camera = gameObject().GetComponent<engine::Camera>())
    camera->depthTextureMode |= engine::DepthTextureMode::Depth;
}

}  // namespace cw
