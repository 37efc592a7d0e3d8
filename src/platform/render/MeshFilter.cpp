/*
 * Finds the mesh to show on each call: an assigned mesh wins over the primitive's name, and an
 * unknown name gives null rather than a default shape.
 */
#include "platform/render/MeshFilter.h"

#include "platform/serialize/ComponentRegistry.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
  if (mesh || primitive.empty()) return mesh;
  PrimitiveType type;
  if (!Mesh::ParsePrimitive(primitive, type)) return nullptr;
  return Mesh::Primitive(type);
}

void MeshFilter::Register() {
  ComponentRegistry::Register<MeshFilter>("MeshFilter")
      .Field("mesh", &MeshFilter::mesh)
      .Field("primitive", &MeshFilter::primitive);
}

}  // namespace engine
