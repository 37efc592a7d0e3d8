// The finish stair: its steps for a length (halves to even), where each lies, and where she stops
// with so many followers: on the floor, on the last step they reached, or at a complete stair's top.
#include "rules/Finish.h"

#include <gtest/gtest.h>

namespace cw::rules {
namespace {

using Stop = Finish::Stop;

TEST(Finish, StepsOfAStairAndWhereTheyLie) {
  const float lengths[][2] = {{24, 8}, {4.5f, 2}, {7.5f, 2}, {1.4f, 0}, {1.5f, 0}, {0, 0}};  // 1.5 / 3 and 7.5 / 3: to even
  for (const auto& l : lengths) EXPECT_EQ(Finish::StairSteps(l[0]), static_cast<int>(l[1])) << l[0];
  EXPECT_FLOAT_EQ(Finish::StepAlong<float>(0), 1.6f);
  EXPECT_FLOAT_EQ(Finish::StepAlong<float>(3), 10.6f);
  EXPECT_FLOAT_EQ(Finish::StepGap<float>(0), 1.6f);
  EXPECT_FLOAT_EQ(Finish::StepGap<float>(1), 3.0f);
}

TEST(Finish, WhereSheStops) {
  struct Case {
    int followers, steps;
    bool built;
    Stop stop;
    int step, placed;
  };
  for (const Case& c : {
           Case{0, 4, true, Stop::Floor, -1, 0},
           Case{3, 4, false, Stop::Floor, -1, 0},  // no stair's ends: she walks on alone
           Case{1, 4, true, Stop::Step, 0, 1},
           Case{3, 4, true, Stop::Step, 2, 3},
           Case{4, 4, true, Stop::Top, 3, 4},
           Case{9, 4, true, Stop::Top, 3, 4},  // the rest stay beside her
           Case{2, 0, true, Stop::Top, 0, 1},  // a stair too short for a step still takes one
       }) {
    SCOPED_TRACE(std::to_string(c.followers) + " on " + std::to_string(c.steps));
    const Finish::Stand s = Finish::Where(c.followers, c.steps, c.built);
    EXPECT_EQ(s.stop, c.stop);
    EXPECT_EQ(s.step, c.step);
    EXPECT_EQ(s.placed, c.placed);
  }
}

}  // namespace
}  // namespace cw::rules
