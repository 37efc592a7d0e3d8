// QuadBatch: drawers run per pass in their order, each run starts from an empty list, and a
// removed drawer stops drawing; screen rectangles become clockwise quads.
#include "platform/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestEngine.h"

namespace engine {
namespace {

TEST(QuadBatch, DrawersRunInOrderPerPassAndEachRunStartsEmpty) {
  cw::test::TestEngine te(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
  std::string order;
  const int late = QuadBatch::AddDrawer(QuadSpace::Screen, 10, [&] {
    order += "b";
    QuadBatch::DrawScreenRect({0, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
  });
  QuadBatch::AddDrawer(QuadSpace::Screen, -5, [&] { order += "a"; });
  QuadBatch::AddDrawer(QuadSpace::World, 0, [&] { order += "w"; });
  QuadBatch::RunDrawers(QuadSpace::Screen);
  QuadBatch::RunDrawers(QuadSpace::Screen);
  EXPECT_EQ(order, "abab");
  EXPECT_EQ(QuadBatch::commands(QuadSpace::Screen).size(), 1u);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::World).empty());
  QuadBatch::RemoveDrawer(late);
  QuadBatch::RunDrawers(QuadSpace::Screen);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::Screen).empty());
}

TEST(QuadBatch, AScreenRectangleIsAClockwiseQuadWithItsUvs) {
  cw::test::TestEngine te(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
  QuadBatch::DrawScreenRect({10, 20, 30, 40}, {0.5f, 0, 0.5f, 1}, {1, 0, 0, 1});
  const QuadCommand& q = QuadBatch::commands(QuadSpace::Screen).back();
  EXPECT_EQ(q.corners[0], Vector3(10, 20, 0));  // bottom-left
  EXPECT_EQ(q.corners[1], Vector3(10, 60, 0));  // top-left
  EXPECT_EQ(q.corners[2], Vector3(40, 60, 0));  // top-right
  EXPECT_EQ(q.corners[3], Vector3(40, 20, 0));
  EXPECT_EQ(q.uvs[0], Vector2(0.5f, 0));
  EXPECT_EQ(q.uvs[2], Vector2(1, 1));
  // With y up, bottom-left -> top-left -> top-right turns clockwise: negative signed area.
  const Vector3 a = q.corners[1] - q.corners[0], b = q.corners[2] - q.corners[0];
  EXPECT_LT(a.x * b.y - a.y * b.x, 0);
}

}  // namespace
}  // namespace engine
