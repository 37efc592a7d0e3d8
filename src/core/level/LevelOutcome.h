// LevelOutcome: how a level ended, as the level flow hands it to whoever listens: the program
// prints it as its result line; the result panels will show the same figures.
#pragma once

#include <string>

namespace cw {

struct LevelOutcome {
  std::string scene;     // the level scene's name
  int buildIndex = 0;    // its place in the build list
  bool won = false;
  int score = 0;         // the level score: the heart value at a win
  int multiplier = 0;    // the finish block reached (a win); 0 on a loss
  long long payout = 0;  // score x multiplier on a win, 0 on a loss
  int followers = 0;     // the player's followers at the end
  long long frame = 0;   // the frame in which the level ended
};

}  // namespace cw
