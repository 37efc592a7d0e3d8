// Duel: what a duel costs her, as the game plays it. She and the rival throw beat for beat; her
// heart thrown as the rival throws its last one lands on a rival out of hearts and wins, and
// nothing is thrown after that: a rival of n hearts costs her n, and she needs one more to win.
// A kiss costs one heart. Standard library only.
#pragma once

#include <algorithm>

namespace cw::rules {

class Duel {
 public:
  static constexpr int kKissCost = 1;

  // The hearts a duel against a rival of rivalHearts costs her. A rival with no hearts left is
  // still a duel: her one heart thrown all the way beats it (a couple out of hearts is kissed).
  static constexpr int Cost(int rivalHearts) { return std::max(rivalHearts, 1); }
  // Whether she comes out of it with a heart left.
  static constexpr bool Wins(int hearts, int rivalHearts) { return hearts > Cost(rivalHearts); }
};

}  // namespace cw::rules
