/*
 * Hands registration to the classes themselves, the two asset loaders first and then the five
 * component types, so a new component or loader needs its own call here.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSettings.h"

namespace engine {

void RegisterRenderTypes() {
  Material::RegisterLoaders();
  MeshFile::RegisterLoader();
  MeshFilter::Register();
  MeshRenderer::Register();
  Camera::Register();
  Light::Register();
  SceneRenderSettings::Register();
}

}  // namespace engine
