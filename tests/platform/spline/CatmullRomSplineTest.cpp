// The open Catmull-Rom spline: through every node, the per-segment parameter, straight lines stay
// straight, and the frames it gives.
#include "platform/spline/CatmullRomSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

const std::vector<Vector3> kWinding = {{0, 0, 0}, {3, 1, 10}, {-2, 4, 25}, {5, 2, 30}, {0, 0, 50}};

TEST(CatmullRomSplineTest, PassesThroughEveryNodeAtTheSegmentBoundaries) {
  CatmullRomSpline spline(kWinding);
  ASSERT_EQ(spline.segmentCount(), 4);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(spline.PositionAt(i / 4.0f), kWinding[i]) << "node " << i;
  EXPECT_EQ(spline.PositionAt(-3), kWinding.front());
  EXPECT_EQ(spline.PositionAt(7), kWinding.back());
}

TEST(CatmullRomSplineTest, TheParameterIsUniformPerSegmentNotPerDistance) {
  // A long first segment and a short second: t = 0.25 is the middle of the long one.
  CatmullRomSpline spline({{0, 0, 0}, {0, 0, 90}, {0, 0, 100}});
  int segment = -1;
  float local = -1;
  spline.Locate(0.25f, segment, local);
  EXPECT_EQ(segment, 0);
  EXPECT_FLOAT_EQ(local, 0.5f);
  spline.Locate(0.75f, segment, local);
  EXPECT_EQ(segment, 1);
  EXPECT_FLOAT_EQ(local, 0.5f);
  spline.Locate(1, segment, local);
  EXPECT_EQ(segment, 1);
  EXPECT_EQ(local, 1.0f);
  EXPECT_EQ(spline.PositionAt(0.25f), spline.SegmentPoint(0, 0.5f));
  EXPECT_EQ(spline.PositionAt(0.75f), spline.SegmentPoint(1, 0.5f));
  EXPECT_GT(spline.PositionAt(0.25f).z, 40);  // halfway along the long segment, not a quarter of the length
  EXPECT_GE(spline.PositionAt(0.75f).z, 90);
}

TEST(CatmullRomSplineTest, EvenlySpacedCollinearNodesGiveAStraightEvenLine) {
  CatmullRomSpline spline({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  for (int i = 0; i <= 30; ++i) ExpectNear(spline.PositionAt(i / 30.0f), {0, 0, static_cast<float>(i)});
  const CurveFrame f = spline.FrameAt(0.4f);
  ExpectNear(f.tangent, {0, 0, 1});
  ExpectNear(f.normal, {0, 1, 0});
  ExpectNear(f.binormal, {1, 0, 0});  // right of travel in the left-handed world
}

TEST(CatmullRomSplineTest, TwoNodesGiveTheStraightSegmentBetweenThem) {
  CatmullRomSpline spline({{1, 2, 3}, {5, 2, 3}});
  ExpectNear(spline.PositionAt(0.5f), {3, 2, 3});
  ExpectNear(spline.FrameAt(0.5f).tangent, {1, 0, 0});
}

TEST(CatmullRomSplineTest, FramesAreOrthonormalOnAWindingClimbingPath) {
  CatmullRomSpline spline(kWinding);
  for (int i = 0; i <= 40; ++i) {
    const CurveFrame f = spline.FrameAt(i / 40.0f);
    EXPECT_NEAR(glm::length(f.tangent), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(f.tangent, f.normal), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(f.tangent, f.binormal), 0, 1e-4f);
    EXPECT_GT(f.normal.y, 0);  // up-ish
    // The tangent points the way the curve goes.
    const Vector3 ahead = spline.PositionAt(std::min(1.0f, i / 40.0f + 1e-3f)) - spline.PositionAt(i / 40.0f);
    if (i < 40) {
      EXPECT_GT(glm::dot(ahead, f.tangent), 0);
    }
  }
}

TEST(CatmullRomSplineTest, TooFewNodesDoNotFail) {
  EXPECT_EQ(CatmullRomSpline().PositionAt(0.5f), Vector3(0));
  EXPECT_EQ(CatmullRomSpline({{4, 5, 6}}).PositionAt(0.5f), Vector3(4, 5, 6));
  EXPECT_EQ(CatmullRomSpline({{4, 5, 6}}).segmentCount(), 0);
  // Repeated nodes: the frame still has a usable direction.
  const CurveFrame f = CatmullRomSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}}).FrameAt(0.0f);
  EXPECT_NEAR(glm::length(f.tangent), 1, 1e-4f);
}

}  // namespace
}  // namespace engine
