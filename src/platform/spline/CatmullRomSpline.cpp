/*
 * Evaluates a curve through a list of control points, giving its position and moving frame.
 * PositionAt and FrameAt both turn the normalised parameter into a segment and local parameter
 * with Locate, then evaluate one cubic there. Each cubic reads four neighbouring points through
 * Point, which supplies phantoms beyond the two ends.
 */
#include "platform/spline/CatmullRomSpline.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomSpline::CatmullRomSpline(std::vector<Vector3> controlPoints) : points_(std::move(controlPoints)) {}

int CatmullRomSpline::segmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

// Needs at least two control points, since each phantom is built from an end point and its
// neighbour; the callers check this first.
Vector3 CatmullRomSpline::Point(int i) const {
  const int k = static_cast<int>(points_.size());
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= k) return 2.0f * points_[k - 1] - points_[k - 2];
  return points_[i];
}

void CatmullRomSpline::Locate(float t, int& segment, float& local) const {
  const int s = segmentCount();
  if (s == 0 || t <= 0) {
    segment = 0;
    local = 0;
    return;
  }
  if (t >= 1) {
    segment = s - 1;
    local = 1;
    return;
  }
  const float scaled = t * static_cast<float>(s);
  // With 4 points and t = 0.5, scaled is 1.5: segment 1, local 0.5. The min keeps the index in
  // range should a t just below 1 round up to s.
  segment = std::min(static_cast<int>(std::floor(scaled)), s - 1);
  local = scaled - static_cast<float>(segment);
}

Vector3 CatmullRomSpline::SegmentPoint(int segment, float u) const {
  if (points_.empty()) return Vector3(0);
  if (points_.size() == 1) return points_[0];
  segment = std::clamp(segment, 0, segmentCount() - 1);
  // The ends are exact, so the curve meets every node whatever the rounding inside.
  if (u <= 0) return points_[segment];
  if (u >= 1) return points_[segment + 1];
  const Vector3 p0 = Point(segment - 1), p1 = Point(segment), p2 = Point(segment + 1), p3 = Point(segment + 2);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vector3 CatmullRomSpline::SegmentDerivative(int segment, float u) const {
  if (points_.size() < 2) return Vector3(0);
  segment = std::clamp(segment, 0, segmentCount() - 1);
  u = std::clamp(u, 0.0f, 1.0f);
  const Vector3 p0 = Point(segment - 1), p1 = Point(segment), p2 = Point(segment + 1), p3 = Point(segment + 2);
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                 3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u * u);
}

Vector3 CatmullRomSpline::PositionAt(float t) const {
  int segment = 0;
  float local = 0;
  Locate(t, segment, local);
  return SegmentPoint(segment, local);
}

CurveFrame CatmullRomSpline::FrameAt(float t) const {
  int segment = 0;
  float local = 0;
  Locate(t, segment, local);
  CurveFrame frame;
  frame.position = SegmentPoint(segment, local);
  Vector3 d = SegmentDerivative(segment, local);
  // Repeated nodes give a zero derivative: fall back to the chord of the segment.
  if (glm::dot(d, d) < 1e-12f && points_.size() >= 2) d = Point(segment + 1) - Point(segment);
  // Still no direction (coincident nodes, or fewer than two points): the frame keeps its default
  // axes, as normalising a zero vector would give NaN.
  if (glm::dot(d, d) < 1e-12f) return frame;
  frame.tangent = glm::normalize(d);
  // Nearly vertical travel leaves almost nothing of up after the projection below, so forward
  // takes its place.
  const Vector3 reference = std::abs(glm::dot(frame.tangent, math::kUp)) > 0.999f ? math::kForward : math::kUp;
  // Removing the part of the reference along the tangent leaves a perpendicular vector.
  frame.normal = glm::normalize(reference - glm::dot(reference, frame.tangent) * frame.tangent);
  frame.binormal = glm::normalize(glm::cross(frame.normal, frame.tangent));
  return frame;
}

}  // namespace engine
