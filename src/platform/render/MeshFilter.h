// MeshFilter: holds the mesh a MeshRenderer beside it draws. Scene files set either "mesh"
// (a mesh asset) or "primitive" ("Cube", "Sphere", "Plane", "Quad", "Cylinder").
#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  // The mesh, or the shared primitive named by `primitive` when no mesh is set; may be null.
  std::shared_ptr<Mesh> sharedMesh() const;
  void set_sharedMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

  std::shared_ptr<Mesh> mesh;
  std::string primitive;

  // Registers "MeshFilter" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
