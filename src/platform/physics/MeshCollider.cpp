/*
 * Picks the mesh to collide with and hands it on unscaled, with the scale and the mesh's version
 * beside it.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

std::shared_ptr<const Mesh> MeshCollider::mesh() const {
  // An explicit sharedMesh wins. The MeshFilter is looked up at each call, so its current mesh is
  // used.
  if (sharedMesh) return sharedMesh;
  if (const auto* filter = gameObject().GetComponent<MeshFilter>()) return filter->sharedMesh();
  return nullptr;
}

ColliderShape MeshCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = mesh();
  s.meshScale = absScale;
  // Without a mesh the version stays 0 and the shape is hit by no ray.
  if (s.mesh) s.meshVersion = s.mesh->version();
  return s;
}

void MeshCollider::Register() {
  ComponentRegistry::Register<MeshCollider>("MeshCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("sharedMesh", &MeshCollider::sharedMesh);
}

}  // namespace engine
