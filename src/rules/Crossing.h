// Crossing: where her followers lie down when she crosses a broken road (one plank each) or a high
// road (columns of 1, 2, 4, ... followers stacked under each step), measured from where she
// enters the trigger. The game lays them there, the bot and the tools reckon with the same
// figures. Standard library only.
#pragma once

#include <vector>

namespace cw::rules {

class Crossing {
 public:
  // One follower's height in a column, and so how much higher a high road's raised road lies.
  static constexpr double kColumnStep = 2.6;

  // How far along the crossing plank i (1 for the first) lies, for a crossing of length dist
  // (StartTr to EndTr) that needs need followers: k i + u i with u = dist / (need + 2), k 1.5
  // for the first plank and 3 after. F: the caller's number type, so the game's float sums are
  // the ones it always made.
  template <class F>
  static F PlankAlong(int i, F dist, int need) {
    return Along(i, dist, need, F(3));
  }
  // How far along column i (1 for the first) stands: as a plank, with k 1.5 then 2.
  template <class F>
  static F ColumnAlong(int i, F dist, int need) {
    return Along(i, dist, need, F(2));
  }
  // How far below the column's top its follower j (1 for the top) lies.
  template <class F>
  static F ColumnDrop(int j) {
    return static_cast<F>(kColumnStep) * static_cast<F>(j - 1);
  }

  // The followers of each column, first to last, of a high road that needs need: each column is
  // one taller than all before it together (1, 2, 4, ...), and they are built until need are used.
  static std::vector<int> StepColumns(int need);
  // The followers a high road of need takes, whole columns: a need of 4 takes 7.
  static int HighRoadTakes(int need);
  // The followers a broken road of need takes: one plank each.
  static int BrokenRoadTakes(int need) { return need > 0 ? need : 0; }

 private:
  // k i + u i with u = dist / (need + 2), k 1.5 for the first and `later` after.
  template <class F>
  static F Along(int i, F dist, int need, F later) {
    const F u = dist / static_cast<F>(need + 2);
    const F k = i == 1 ? F(1.5) : later;
    const F fi = static_cast<F>(i);
    return k * fi + u * fi;
  }
};

}  // namespace cw::rules
