#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Slerp(const Quaternion& a, Quaternion b, float t) {
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return glm::normalize(a * (1 - t) + b * t);
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float s = std::sin(theta);
  return (a * (std::sin((1 - t) * theta) / s)) + (b * (std::sin(t * theta) / s));
}

Quaternion Euler(const Vector3& degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative can round up to 360
  return d;
}

Vector3 ToEuler(const Quaternion& qIn) {
  // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in math notation) = -sin(x).
  const Quaternion q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);  // glm is column-major: m[col][row]
  // x from atan2 rather than asin: asin loses a tenth of a degree within a degree of +-90.
  const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
  const float x = std::atan2(-m[2][1], cx);
  float y, z;
  if (cx > 1e-5f) {
    y = std::atan2(m[2][0], m[2][2]);
    // z from what is left once y is taken out, so that an imprecise y near the poles is made up
    // for here and the angles still give back q.
    const float cy = std::cos(y), sy = std::sin(y);
    z = std::atan2(-(cy * m[1][0] - sy * m[1][2]), cy * m[0][0] - sy * m[0][2]);
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  if (glm::length(forwardIn) < kEpsilon) return Identity();
  const Vector3 f = glm::normalize(forwardIn);
  Vector3 r = glm::cross(upIn, f);  // left-handed: right = up x forward
  if (glm::length(r) < kEpsilon) {
    // forward parallel to up: pick any right that is perpendicular
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns are the images of x, y and z
  return glm::normalize(glm::quat_cast(m));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the original target; a step that lands on it exactly stops there too, or
  // the velocity it still has carries the next step past it.
  if ((originalTo - current > 0.0f) == (output > originalTo) || output == originalTo) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - targetIn;
  const Vector3 originalTo = targetIn;
  const float maxChange = maxSpeed * smoothTime;
  const float len = glm::length(change);
  if (len > maxChange && len > 0) change = change / len * maxChange;
  const Vector3 target = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;
  // As above: past the target, or exactly on it, it stops there.
  if (glm::dot(originalTo - current, output - originalTo) > 0 || output == originalTo) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3(0);
  }
  return output;
}

double RoundHalfToEven(double value) { return std::nearbyint(value); }  // default FE_TONEAREST is half-to-even

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine::math
