// SceneRenderSettings: a scene's ambient, fog and banding, applied to RenderSettings when the
// component is enabled (so loading a level sets its look).
#pragma once

#include "platform/object/Component.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class SceneRenderSettings : public Component {
 public:
  Vector4 ambientSkyColor = RenderSettings::State{}.ambientSkyColor;
  Vector4 ambientGroundColor = RenderSettings::State{}.ambientGroundColor;
  bool fog = true;
  Vector4 fogColor = RenderSettings::State{}.fogColor;
  float fogStartDistance = RenderSettings::State{}.fogStartDistance;
  float fogEndDistance = RenderSettings::State{}.fogEndDistance;
  int toonBands = 3;

  void OnEnable() override {
    RenderSettings::State& s = RenderSettings::Mutable();
    s.ambientSkyColor = ambientSkyColor;
    s.ambientGroundColor = ambientGroundColor;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.toonBands = toonBands;
  }

  // Registers "RenderSettings" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
