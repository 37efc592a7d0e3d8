// AutoPlanner: the bot's judgement. Given what lies ahead on the track (each trigger's kind,
// where it stands across the lane and along the road, a gate's arithmetic, a character's hearts,
// a crossing's need, the finish row's multipliers) and the player's hearts and followers, it
// picks for every row of triggers where to pass: the choice that wins with the largest payout
// (hearts x multiplier), looking ahead over every row, so that no gate leaves too few hearts for a
// coming duel and no character needed for a crossing is missed. It knows nothing of the scene;
// AutoPlayer reads the scene into items and steers the finger.
#pragma once

#include <functional>
#include <vector>

namespace cw {

class AutoPlanner {
 public:
  enum class Kind { Gate, Man, Couple, Rival, BrokenRoad, HighRoad, Finish };

  struct Item {
    Kind kind = Kind::Gate;
    int id = 0;  // the caller's handle, handed back in the plan
    float minX = 0, maxX = 0;  // extent across the road
    float minZ = 0, maxZ = 0;  // extent along it
    std::function<int(int)> gate;  // a gate's arithmetic on a heart value
    int npcHearts = 0;   // a couple's or rival's hearts for a duel
    int companions = 0;  // followers that join when a duel is won
    int npcCount = 0;    // followers a broken or high road takes
    // The finish: the multiplier where she ends with f followers (0 < f < stairCount: the block
    // under stair position f - 1), with none, and with a complete stair.
    int stairCount = 0;
    std::vector<int> stairMultipliers;
    int noFollowerMultiplier = 1;
    int maxMultiplier = 1;
  };

  struct State {
    int hearts = 0;
    int followers = 0;
  };

  // Where to pass one row: the x to steer to and the items touched there (none: passing by).
  struct Choice {
    float x = 0;
    std::vector<int> ids;
  };

  struct Plan {
    bool wins = false;
    long long payout = 0;  // predicted: hearts at the finish x multiplier
    int multiplier = 0;
    State end;
    // One per row ahead, nearest first; rows after the finish are left out.
    std::vector<Choice> rows;
    std::vector<float> rowEndZ;  // where each row ends along the road
    std::vector<State> after;    // the state expected once each row is passed
  };

  struct Lane {
    float minX = -4, maxX = 4;
    float bodyRadius = 0.5f;  // half the player's width: she touches what lies within it
  };


  Plan PlanFrom(State start, const std::vector<Item>& ahead, const Lane& lane) const;
  // The bot's plan and the level check's best path: PlanFrom, the one search there is.
  Plan Search(State start, const std::vector<Item>& ahead, const Lane& lane) const;

  // The predicted effect of touching one item; false when it loses the level.
  bool Apply(const Item& item, State& s) const;
  // The multiplier the finish gives with f followers.
  static int FinishMultiplier(const Item& finish, int followers);

  // Triggers whose extents along the road overlap, or lie less than `apart` apart, form one row,
  // nearest first. She can be at only one place across the road while her body reaches two
  // triggers, and the bot turns to a row's place only once past the row before: PlanFrom keeps
  // triggers closer than her width and a few frames' walk in one row (RowApart).
  static std::vector<std::vector<const Item*>> Rows(const std::vector<Item>& ahead, float apart = 0);
  static float RowApart(const Lane& lane) { return 2 * lane.bodyRadius + kSwitchWalk; }
  // The walk she makes while the finger takes her to the next row's place.
  static constexpr float kSwitchWalk = 0.3f;
  // Triggers that begin less than this apart along the road are met in the same frame or so.
  static constexpr float kSameMoment = 0.2f;
  // The places to pass a row: touching each item alone where that can be done, passing by all,
  // then each other set of items that one place across the road touches together (triggers
  // that overlap across it, met one after another), and (when nothing else can be done) touching
  // all of them.
  static std::vector<Choice> Options(const std::vector<const Item*>& row, const Lane& lane);
};

}  // namespace cw
