#include "platform/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
  if (mesh || primitive.empty()) return mesh;
  PrimitiveType type;
  if (!Mesh::ParsePrimitive(primitive, type)) return nullptr;
  return Mesh::Primitive(type);
}

}  // namespace engine
