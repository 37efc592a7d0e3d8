// The render types' component registrations ("MeshFilter", "MeshRenderer", "Camera", "Light",
// "RenderSettings", "ParticleSystem") and asset loaders (materials, PNG textures). The engine calls this at start.
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
