#include "platform/render/RenderTypes.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

void RegisterRenderTypes() {
  Material::RegisterLoaders();
  MeshFile::RegisterLoader();
  ComponentRegistry::Register<MeshFilter>("MeshFilter")
      .Field("mesh", &MeshFilter::mesh)
      .Field("primitive", &MeshFilter::primitive);
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
      .Field("material", &MeshRenderer::material)
      .Field("tint", &MeshRenderer::tint);
  ComponentRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyHorizonColor", &Camera::skyHorizonColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("isMain", &Camera::isMain)
      .Field("rect", &Camera::rect);
  ComponentRegistry::Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startSizeRange", &ParticleSystem::startSizeRange)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startRotationRange", &ParticleSystem::startRotationRange)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("endAlpha", &ParticleSystem::endAlpha)
      .Field("additive", &ParticleSystem::additive)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("texture", &ParticleSystem::texture);
  ComponentRegistry::Register<SceneRenderSettings>("RenderSettings")
      .Field("ambientSkyColor", &SceneRenderSettings::ambientSkyColor)
      .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("toonBands", &SceneRenderSettings::toonBands);
}

}  // namespace engine
