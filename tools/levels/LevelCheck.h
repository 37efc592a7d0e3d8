// LevelCheck: the proof that one level is sound, on the real game headless. Two runs of the game
// from its start-up scene, each in an engine of its own:
// - the bot's (--autoplay): as it makes its first plan, the level it read (AutoPlayer::ReadTrack,
//   the loaded scene as planner items) is searched with the bot's own planner for the best
//   payout over every choice (which gate of a pair, which side of a character), and the best path
//   is kept row by row; the run itself must then win and pay exactly that best: if it pays
//   otherwise, the planner's reckoning and the game disagree;
// - the hands-off one: the bot taps to start her and never steers; it must lose or pay at most a
//   third of the best, or the level plays itself (unless its scene carries the `hands-off`
//   marker of a tutorial track);
// - when the best path brings followers to the line, the bot's run once more with the last to
//   join taken from her just before it (the same hearts): it must not pay more than the best, or
//   a follower lowers the payout. The finish's multipliers for 0 followers up to a complete
//   stair, as read from the scene, must not fall either.
// The search is run again with every man and couple beside the road left out, to report what the
// men add to the best.
#pragma once

#include <filesystem>
#include <string>

#include "LevelCheckResult.h"

namespace cw::levels {

class LevelCheck {
 public:
  explicit LevelCheck(std::filesystem::path packageDir, unsigned seed = 1);

  // Checks the scene at buildIndex of the package's build list (named scene, for the result).
  LevelCheckResult Check(int buildIndex, const std::string& scene) const;

  // Frames a run may take before it is given up.
  static constexpr int kFrameLimit = 60000;
  // ... and before the level's scene has become the active one (start-up takes some 300).
  static constexpr int kLoadFrameLimit = 3000;

 private:
  void BotRun(LevelCheckResult& r) const;
  void NoSteerRun(LevelCheckResult& r) const;
  void FewerRun(LevelCheckResult& r) const;
  static void Judge(LevelCheckResult& r);

  std::filesystem::path packageDir_;
  unsigned seed_;
};

}  // namespace cw::levels
