// Collider: the base of the box, sphere, capsule and mesh colliders. A collider on an object with a
// Rigidbody (or below one) is part of that body; one without is static and follows its
// transform if moved. A trigger collider does not block: it reports OnTriggerEnter and
// OnTriggerExit, once each per overlap, to the components of both objects when a body (or a
// collider of a body) enters and leaves it; a collider below a body also reports to the body's
// object. Only enabled components hear, and an object already queued for destruction hears
// nothing more. Sizes are in the object's local space and follow its lossy scale.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/render/Bounds.h"

namespace engine {

class Rigidbody;
struct PhysicsColliderRecord;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // local offset of the shape's centre

  // The enabled body this collider belongs to: on its object or the nearest ancestor; or null.
  Rigidbody* attachedRigidbody() const;
  // World axis-aligned box around the shape.
  Bounds bounds() const;
  // The shape in world space, as ray casts see it.
  ColliderShape WorldShape() const;
  // The first hit of a ray against this collider alone.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& point, Vector3& normal,
               float& distance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The primitive with its sizes scaled by the absolute lossy scale; pose left at the origin.
  virtual ColliderShape ScaledShape(const Vector3& absScale) const = 0;
  // True for a collider that never becomes part of a body (a triangle mesh): it stays static.
  virtual bool staticOnly() const { return false; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  PhysicsColliderRecord* record_ = nullptr;
};

}  // namespace engine
