// Finish: the stair her followers build over the row of multiplier blocks past the finish line,
// and where she stops on it. Step i (0 for the first) lies 1.6 beyond the stair's foot and 3 more
// per step, one step per 3 units of stair; block i of the row stands under step i. Standard
// library only.
#pragma once

#include <cmath>

namespace cw::rules {

class Finish {
 public:
  static constexpr double kFirstStep = 1.6;  // from the stair's foot to the first step
  static constexpr double kStep = 3;         // between steps
  // With no follower (or no stair) she walks this far on from the line, in this many seconds.
  static constexpr double kAloneWalk = 12;
  static constexpr double kAloneWalkTime = 1;

  enum class Stop {
    Floor,  // no follower or no stair: she walks on and dances where she stops
    Step,   // on the last step her followers reached, over block Stand::step
    Top,    // the stair is complete: she sits at its top and the largest multiplier pays
  };
  struct Stand {
    Stop stop = Stop::Floor;
    int step = -1;     // the step (and block) under her for Stop::Step
    int placed = 0;    // followers laid as steps
  };

  // The steps of a stair of this length (foot to top), halves rounded to even.
  template <class F>
  static int StairSteps(F length) {
    const F steps = length / static_cast<F>(kStep);
    return static_cast<int>(std::nearbyint(static_cast<double>(steps)));  // the default rounding: half to even
  }
  // How far beyond the foot step i lies.
  template <class F>
  static F StepAlong(int i) {
    return static_cast<F>(kFirstStep) + static_cast<F>(kStep) * static_cast<F>(i);
  }
  // The step from the one before (the foot for the first).
  template <class F>
  static F StepGap(int i) {
    return i == 0 ? static_cast<F>(kFirstStep) : static_cast<F>(kStep);
  }

  // Where she stops with followers on a stair of steps (built: the finish has its stair's ends).
  // At least one follower stands on the stair, however short it is.
  static constexpr Stand Where(int followers, int steps, bool built) {
    if (!built || followers <= 0) return {};
    const int room = steps > 1 ? steps : 1;
    const int placed = followers < room ? followers : room;
    if (placed >= steps) return {Stop::Top, placed - 1, placed};
    return {Stop::Step, placed - 1, placed};
  }
};

}  // namespace cw::rules
