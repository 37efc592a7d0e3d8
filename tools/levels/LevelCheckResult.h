// LevelCheckResult: what checking one level found: the best path the search found through it,
// the bot's run and the hands-off run of the real game, and why the level fails, if it does.
// It travels from a worker process to the one that prints it as one JSON line.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cw::levels {

struct LevelCheckResult {
  // One row of the best path: what she meets there and what she does.
  struct Row {
    double z = 0;          // where the row starts along the road
    std::string taken;     // what she touches ("gate left x2"), or what she passes by
    std::string others;    // the choices left there
    int hearts = 0;        // hers once the row is passed
    int followers = 0;
    std::string balance;   // a crossing's need, a duel's rival, the stair, against what she has
  };
  // A run of the real game.
  struct Run {
    bool ran = false;       // it reached the level's end
    bool won = false;
    long long payout = 0;
    int multiplier = 0;
    int hearts = 0;         // the score: her hearts at the end
    int walkFrames = 0;     // from the tap that starts her to the level's end
    int replans = 0;        // the bot's: plans made (more than one: the game went otherwise)
    std::string problem;    // why it did not reach the end
  };

  std::string level;   // the scene's name
  int index = 0;       // its build index
  std::string source;  // the file it was built from, when not the package's own

  int startHearts = 0;
  bool searchWins = false;
  long long best = 0;
  int bestHearts = 0;
  int bestMultiplier = 0;
  std::vector<Row> path;
  // The finish on the best path: her followers at the line, and the multiplier the finish pays
  // with 0, 1, ... followers up to a complete stair, as the bot reads it from the scene.
  int lineFollowers = 0;
  std::vector<int> lineMultipliers;
  // The best path that kisses no man: every man and couple beside the road left standing (the
  // queens, across it, are still met). men: how many there are; none, nothing to compare.
  int men = 0;
  bool noMenWins = false;
  long long noMen = 0;
  // Proved: no follower more at the line pays less (the finish's multipliers climb, and the
  // game's run with one fewer pays no more than the best).
  bool followersNeverLower = false;
  // The track says it may be won hands-off (a tutorial): playing itself is no fault.
  bool handsOff = false;

  Run bot;
  Run noSteer;
  Run fewer;  // the bot's run again, one follower taken from her just before the line
  std::vector<std::string> errors;    // error lines the game logged while it was checked
  std::vector<std::string> failures;  // empty: the level is sound

  bool ok() const { return failures.empty(); }
  double seconds() const { return bot.walkFrames / 100.0; }

  nlohmann::json ToJson() const;
  // False (with what is wrong) for a line that is not one ToJson wrote.
  static bool FromJson(const nlohmann::json& j, LevelCheckResult& out, std::string& error);
};

}  // namespace cw::levels
