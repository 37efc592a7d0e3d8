// CatmullRomSpline: an open, uniform Catmull-Rom spline through control points, used to lay roads
// and paths. With k points it has k - 1 segments, one between each pair of neighbours, and passes
// through every point. The ends are shaped by mirrored phantom points (P[-1] = 2 P[0] - P[1], and
// likewise after the last), so the curve leaves the first point and reaches the last heading
// straight at its neighbour.
//
// The normalised parameter is uniform per segment, not per arc length: with S segments, t <= 0 is
// the start of segment 0, t >= 1 the end of segment S - 1, and otherwise segment floor(t * S) at
// local parameter t * S - floor(t * S).
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/spline/CurveFrame.h"

namespace engine {

class CatmullRomSpline {
 public:
  CatmullRomSpline() = default;
  explicit CatmullRomSpline(std::vector<Vector3> controlPoints);

  const std::vector<Vector3>& controlPoints() const { return points_; }
  // k - 1 for k points; 0 for fewer than two.
  int segmentCount() const;

  // Segment index and local parameter for a normalised parameter (see above).
  void Locate(float t, int& segment, float& local) const;
  // Position on segment i at local parameter u in [0, 1]. With one point, that point; with none,
  // the origin.
  Vector3 SegmentPoint(int segment, float u) const;
  // Derivative with respect to u on segment i.
  Vector3 SegmentDerivative(int segment, float u) const;

  Vector3 PositionAt(float t) const;
  CurveFrame FrameAt(float t) const;

 private:
  // Control point i, with the mirrored phantoms at -1 and k.
  Vector3 Point(int i) const;

  std::vector<Vector3> points_;
};

}  // namespace engine
