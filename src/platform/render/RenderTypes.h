// The render folder's registrations: the component types "MeshFilter", "MeshRenderer", "Camera",
// "Light" and "RenderSettings", each registered by its own class, and the asset loaders
// (materials, PNG and JPEG textures, meshes). The engine calls this at start.
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
