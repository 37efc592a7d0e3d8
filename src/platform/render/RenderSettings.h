// RenderSettings: the scene-wide look: the two-colour ambient (from the sky above, the ground
// below), the toon banding of Lit materials and the distance fog. The SceneRenderSettings
// component applies a scene's values when it is enabled.
#pragma once

#include "platform/math/MathUtil.h"

namespace engine {

class RenderSettings {
 public:
  struct State {
    Vector4 ambientSkyColor{0.50f, 0.53f, 0.62f, 1};
    Vector4 ambientGroundColor{0.36f, 0.30f, 0.34f, 1};
    bool fog = true;
    Vector4 fogColor{1.0f, 0.84f, 0.80f, 1};
    float fogStartDistance = 40.0f;
    float fogEndDistance = 160.0f;
    int toonBands = 3;  // 0 or 1 = smooth shading
  };
  static State& Mutable() { return state_; }
  static const State& Get() { return state_; }
  static void Reset() { state_ = State{}; }

 private:
  static State state_;
};

inline RenderSettings::State RenderSettings::state_{};

}  // namespace engine
