// Rigidbody: puts its object under the physics simulation. The colliders on the object and on
// its children (up to another body) make up its shape. Dynamic bodies fall with gravity, are
// pushed by contacts and write their pose back to the transform after each physics step; a
// kinematic body follows its transform (or MovePosition) and pushes dynamic ones. Setting the
// transform directly moves (teleports) the body at the next step, keeping its velocity.
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace engine {

struct PhysicsBodyRecord;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Read by the physics step each time, so they may be changed at any moment.
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;  // off: no gravity; a resting body stays where it is
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // World velocities; written back after each step, and a change made between steps is applied.
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};  // radians per second

  // Moves the body to this world position at the next step: a kinematic body travels there
  // (pushing others), a dynamic one is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // The body came to rest and the simulation stopped moving it; any change wakes it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // Registers "Rigidbody" and its fields for scene and template files.
  static void Register();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  PhysicsBodyRecord* record_ = nullptr;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};
  // Accumulated until the next step: forces over the step, impulses at once.
  Vector3 force_{0, 0, 0}, impulse_{0, 0, 0}, torque_{0, 0, 0}, angularImpulse_{0, 0, 0},
      angularVelocityChange_{0, 0, 0};
  bool wakeRequested_ = false;
};

}  // namespace engine
