// AutoPlayer: the bot of --autoplay. Before each frame it looks at the level as a player sees it
// (her hearts and followers, the triggers in front of her: their kind, where they stand, what a
// gate would make of her hearts, a character's hearts, a gap's need, the finish row's
// multipliers), lets AutoPlanner choose where to pass each row, and moves a finger to get her
// there: it presses to start the walk and drags sideways, through the same input injection a
// window's mouse uses. It never sets game state.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlanner.h"
#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class ColliderEntity;
class PlayerController;

class AutoPlayer {
 public:
  // Runs before each frame of frameTime seconds: reads what the last frame left, injects the
  // finger's events for the next one.
  void BeforeFrame(float frameTime);

  // Set when the bot cannot play (no player in a loaded level).
  const std::string& failure() const { return failure_; }
  const AutoPlanner::Plan& plan() const { return plan_; }
  int replans() const { return replans_; }

  // The triggers in front of the player, as planner items (id = the trigger's instance id).
  // Triggers already entered, or whose row she is in the middle of, are left out; `holding` is
  // set when she is inside such a row and must keep her line.
  std::vector<AutoPlanner::Item> ReadTrack(const PlayerController& player, bool& holding);
  AutoPlanner::Lane ReadLane(const PlayerController& player) const;

  // Frames the hearts and followers must stay unchanged, walking, before the plan is checked
  // against them (a kiss pays its heart and gains its follower some frames after the contact).
  static constexpr int kSettleFrames = 40;
  static constexpr int kNoPlayerFrames = 500;

 private:
  struct Finger {
    bool held = false;
    bool lifting = false;
    engine::Vector2 at{0, 0};
    float ySign = 1;
  };

  PlayerController* FindPlayer();
  // The level's triggers, read once per level (the level places them all; none come later).
  const std::vector<engine::ObjectRef<ColliderEntity>>& Triggers();
  AutoPlanner::Item ReadFinish(const ColliderEntity& finish, const PlayerController& player, float bodyRadius);
  void Replan(const PlayerController& player, const std::vector<AutoPlanner::Item>& ahead);
  float TargetX(float z, float bodyRadius) const;
  void Steer(const PlayerController& player, float targetX, float frameTime);
  void Press();
  void Lift();

  engine::ObjectRef<PlayerController> player_;
  std::vector<engine::ObjectRef<ColliderEntity>> triggers_;
  int triggersScene_ = -1;  // the handle of the scene they were read from
  float bodyRadius_ = -1;   // her half width, read once
  Finger finger_;
  AutoPlanner planner_;
  AutoPlanner::Plan plan_;
  bool planned_ = false;
  int replans_ = 0;
  // The hearts and followers seen last, and for how many frames they have held.
  AutoPlanner::State seen_{-1, -1};
  int steadyFrames_ = 0;
  // Characters won by a kiss that have not joined yet: the heart and the follower come later.
  std::map<int, long long> pendingKisses_;  // character id -> frame of the contact
  std::set<int> kissesSeen_;                // the triggers whose kiss was counted
  std::map<int, AutoPlanner::Item> finishes_;  // read once per finish line
  int framesWithoutPlayer_ = 0;
  std::string failure_;
};

}  // namespace cw
