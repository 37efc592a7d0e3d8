// Where followers lie down on a crossing: the planks of a broken road, the columns of a high road
// (1, 2, 4, ... followers, one more than all before), and what each takes.
#include "rules/Crossing.h"

#include <gtest/gtest.h>

#include <vector>

namespace cw::rules {
namespace {

TEST(Crossing, PlanksAndColumnsAlongTheCrossing) {
  // A broken road of 3 over 10: u = 2; planks at 1.5 + u, 6 + 2u, 9 + 3u.
  EXPECT_DOUBLE_EQ(Crossing::PlankAlong(1, 10.0, 3), 3.5);
  EXPECT_DOUBLE_EQ(Crossing::PlankAlong(2, 10.0, 3), 10.0);
  EXPECT_DOUBLE_EQ(Crossing::PlankAlong(3, 10.0, 3), 15.0);
  // Columns: 1.5 + u, then 2 i + u i.
  EXPECT_DOUBLE_EQ(Crossing::ColumnAlong(1, 10.0, 3), 3.5);
  EXPECT_DOUBLE_EQ(Crossing::ColumnAlong(2, 10.0, 3), 8.0);
  EXPECT_FLOAT_EQ(Crossing::ColumnDrop<float>(1), 0.0f);
  EXPECT_FLOAT_EQ(Crossing::ColumnDrop<float>(3), 5.2f);
}

TEST(Crossing, ColumnsAndWhatEachCrossingTakes) {
  struct Case {
    int need;
    std::vector<int> columns;
    int highTakes, brokenTakes;
  };
  for (const Case& c : {Case{0, {}, 0, 0}, Case{-2, {}, 0, 0}, Case{1, {1}, 1, 1}, Case{2, {1, 2}, 3, 2}, Case{3, {1, 2}, 3, 3},
                        Case{4, {1, 2, 4}, 7, 4}, Case{8, {1, 2, 4, 8}, 15, 8}, Case{63, {1, 2, 4, 8, 16, 32}, 63, 63}}) {
    EXPECT_EQ(Crossing::StepColumns(c.need), c.columns) << c.need;
    EXPECT_EQ(Crossing::HighRoadTakes(c.need), c.highTakes) << c.need;
    EXPECT_EQ(Crossing::BrokenRoadTakes(c.need), c.brokenTakes) << c.need;
  }
  // A wild need from a scene file ends in a bounded list.
  EXPECT_LE(Crossing::StepColumns(1 << 30).size(), 31u);
}

}  // namespace
}  // namespace cw::rules
