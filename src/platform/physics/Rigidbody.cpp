/*
 * Collects what callers ask of a body in fields that wait for the physics step. Move targets
 * overwrite one another, while forces and torques add up. Enabling adds the body to the current
 * PhysicsWorld, and disabling or destroying it removes it; without a world these do nothing. The
 * constraints codec translates between flag names and bits for the registered fields.
 */
#include "platform/physics/Rigidbody.h"

#include <array>
#include <string>
#include <utility>

#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using C = RigidbodyConstraints;
// The six single axes must stay in front: Write goes through just those, while Read accepts the
// combined names too.
constexpr std::array<std::pair<const char*, C>, 9> kConstraintNames{{
    {"FreezePositionX", C::FreezePositionX},
    {"FreezePositionY", C::FreezePositionY},
    {"FreezePositionZ", C::FreezePositionZ},
    {"FreezeRotationX", C::FreezeRotationX},
    {"FreezeRotationY", C::FreezeRotationY},
    {"FreezeRotationZ", C::FreezeRotationZ},
    {"FreezePosition", C::FreezePosition},
    {"FreezeRotation", C::FreezeRotation},
    {"FreezeAll", C::FreezeAll},
}};

}  // namespace

// Constraints are written as a list of flag names, ["FreezePositionY", "FreezeRotation"]; the
// number of the combined flags is read too. The Rigidbody is the only type with such a field,
// so its codec lives here, where its registration sees it.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static bool Read(RigidbodyConstraints& v, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
      const long long n = j.get<long long>();
      // Bits outside FreezeAll (126) are refused: 80 passes as 16 + 64, but 1 fails because no
      // flag uses bit 0.
      if (n < 0 || (n & ~static_cast<long long>(C::FreezeAll)) != 0)
        return ctx.Fail("constraint flags (a combination of 2, 4, 8, 16, 32, 64)", &j);
      v = static_cast<C>(n);
      return true;
    }
    if (!j.is_array()) return ctx.Fail("a list of constraint names such as [\"FreezeRotation\"]", &j);
    C out = C::None;
    for (size_t i = 0; i < j.size(); ++i) {
      JsonPathScope scope(ctx, std::to_string(i));
      const Json& item = j[i];
      bool known = false;
      if (item.is_string()) {
        const std::string name = item.get<std::string>();
        // "None" adds no bits, so it may stand beside other names; an empty list gives None as
        // well.
        if (name == "None") known = true;
        for (const auto& [n, flag] : kConstraintNames)
          if (name == n) {
            out |= flag;
            known = true;
          }
      }
      if (!known)
        return ctx.Fail(
            "a constraint name (None, FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, "
            "FreezeRotation, FreezeAll)",
            &item);
    }
    // Assigned only after every name was known, so a failed read leaves the old value alone.
    v = out;
    return true;
  }
  // Writes single axes only: FreezeRotation (112) becomes its three axis names, which read back as
  // 16 + 32 + 64. None becomes an empty list.
  static Json Write(const RigidbodyConstraints& v, WriteContext&) {
    Json out = Json::array();
    for (int i = 0; i < 6; ++i)
      if (HasConstraints(v, kConstraintNames[i].second)) out.push_back(kConstraintNames[i].first);
    return out;
  }
};

Rigidbody::~Rigidbody() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  // Kept at unit length, so callers may pass a quaternion that has drifted through repeated
  // products.
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
}

// Every mode ends up as a force or an impulse. With mass 2, an Acceleration of 3 adds a force of 6
// and a VelocityChange of 3 an impulse of 6. The mass is the one at the time of the call; changing
// it later does not rescale the sum.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      force_ += force * mass;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      impulse_ += force * mass;
      break;
  }
}

// Unlike AddForce, the two modes that ignore mass are not multiplied by it: they gather as a
// change of angular velocity, which needs no inertia here.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    case ForceMode::Acceleration:
      // Turned into the velocity gained in one fixed step: 10 rad/s² over 0.02 s adds 0.2 rad/s.
      angularVelocityChange_ += torque * Time::fixedDeltaTime();
      break;
    case ForceMode::VelocityChange:
      angularVelocityChange_ += torque;
      break;
  }
}

// False as well when there is no current world.
bool Rigidbody::IsSleeping() const {
  const PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->IsSleeping(*this);
}

// Leaves only a request, so it may be called without a world.
void Rigidbody::WakeUp() { wakeRequested_ = true; }

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::Register() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace engine
