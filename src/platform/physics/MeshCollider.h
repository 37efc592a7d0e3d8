// MeshCollider: the triangles of a mesh as a static surface (a road top, a ramp). It never joins
// a body: on an object with a Rigidbody, or below one, it still stands still where its object is
// (a moving triangle mesh is not something Bullet simulates well). Bodies rest on it and slide over
// it; rays hit its triangles from either side. The mesh is sharedMesh, or else the one of the
// object's MeshFilter, in the object's local space, scaled by its lossy scale. Another mesh, or an
// edit of this one (its version), rebuilds it at the next step or ray cast.
#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  // Registers "MeshCollider" and its fields: isTrigger and sharedMesh.
  static void Register();

  // The mesh it collides with: sharedMesh, or the MeshFilter's, or null.
  std::shared_ptr<const Mesh> mesh() const;

 protected:
  ColliderShape ScaledShape(const Vector3& absScale) const override;
  bool staticOnly() const override { return true; }
};

}  // namespace engine
