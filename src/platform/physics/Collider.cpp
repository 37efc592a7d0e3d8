/*
 * Links a collider component to the current physics world and derives its world shape on demand
 * from the transform. Enabling, disabling and destroying are passed to the world, if there is one.
 * Bounds and ray casts both go through WorldShape, so they follow the transform as it is at the
 * call.
 */
#include "platform/physics/Collider.h"

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::AttachedBody(*this); }

ColliderShape Collider::WorldShape() const {
  const Transform& t = transform();
  ColliderShape s = ScaledShape(glm::abs(t.lossyScale()));
  // The offset goes through the full transform, while the sizes were already scaled by
  // ScaledShape.
  s.position = center == Vector3(0) ? t.position() : t.TransformPoint(center);
  s.rotation = t.rotation();
  return s;
}

Bounds Collider::bounds() const { return WorldShape().WorldBounds(); }

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& point,
                       Vector3& normal, float& distance) const {
  const float len = glm::length(direction);
  // The negated comparison also rejects a NaN distance. On a miss the output arguments are left
  // untouched.
  if (len <= 0 || !(maxDistance > 0)) return false;
  // The shape test expects a unit direction; with it, distance comes out in world units.
  const Vector3 dir = direction / len;
  if (!WorldShape().Raycast(origin, dir, maxDistance, distance, normal)) return false;
  point = origin + dir * distance;
  return true;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->FlushExitsOf(*this);
}

}  // namespace engine
