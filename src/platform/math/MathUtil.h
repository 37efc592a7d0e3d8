// MathUtil: the world's conventions on top of GLM. World space is left-handed (x right, y up,
// z forward); Euler angles are degrees applied about z, then x, then y (rotation = Ry * Rx * Rz)
// and read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;  // a pair of whole numbers (a heart range: x min, y max)
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};

Quaternion Identity();
// Degrees about z, then x, then y.
Quaternion Euler(const Vector3& degrees);
// The Euler angles of q in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
// The rotation whose +z looks along forward with +y as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Shortest-path spherical interpolation; falls back to normalised lerp for nearly equal rotations.
Quaternion Slerp(const Quaternion& a, Quaternion b, float t);

// Critically damped spring towards target (Game Programming Gems 4, 1.10). velocity is carried
// between calls; smoothTime is clamped to at least 0.0001 and the speed to maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

// Rounds to the nearest integer, halves to even.
double RoundHalfToEven(double value);
float Clamp01(float value);
float Lerp(float a, float b, float t);
// Angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

}  // namespace math
}  // namespace engine
