// Sounds: the ids of the MusicData rows that code plays at moments only code sees (a gate's
// result, a duel's outcome, a coin landing). Moments that content marks (an effect appearing, a
// panel opening, a button) name their ids in the scene or template instead.
#pragma once

namespace cw {

struct Sounds {
  static constexpr const char* Music = "1";       // the level's tune; also resumes after a pause
  static constexpr const char* GateGain = "2";    // a gate that leaves her more hearts (or as many)
  static constexpr const char* GateLoss = "9";    // a gate that takes hearts away
  static constexpr const char* Coin = "5";        // a coin of the burst lands on the balance
  static constexpr const char* DuelWon = "11";    // the rival or couple is out of hearts
  static constexpr const char* DuelLost = "12";   // the rival's last heart finds her empty
  static constexpr const char* Plank = "13";      // a follower lies down over a gap
  static constexpr const char* Step = "14";       // a follower becomes a step up or a stair
  static constexpr const char* Follow = "15";     // a character joins her followers
};

}  // namespace cw
