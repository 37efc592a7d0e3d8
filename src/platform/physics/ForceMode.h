// ForceMode: how Rigidbody::AddForce applies its vector over the next physics step.
#pragma once

namespace engine {

enum class ForceMode {
  Force,           // mass * distance / time^2, over the step
  Acceleration,    // distance / time^2, whatever the mass
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

}  // namespace engine
