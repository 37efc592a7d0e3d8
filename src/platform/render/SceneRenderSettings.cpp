/*
 * Ties the names used in scene data to the component's members; the component is registered as
 * "RenderSettings", not under its class name, so renaming a string here changes which saved data
 * is recognised.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/serialize/ComponentRegistry.h"

namespace engine {

void SceneRenderSettings::Register() {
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
