// LevelCheckTable: the check's report for a terminal: one block per level (its best path row by
// row: where, what she touches or passes, her hearts and followers after it, and what a
// crossing, a duel or the stair asks of her against what she has), then one summary line per
// level and the verdict. Nothing in it depends on the machine or the time but the wall time
// line the caller adds.
#pragma once

#include <string>
#include <vector>

#include "LevelCheckResult.h"

namespace cw::levels {

class LevelCheckTable {
 public:
  static std::string Block(const LevelCheckResult& r);
  static std::string Summary(const std::vector<LevelCheckResult>& results);
};

}  // namespace cw::levels
