// AutoPlayer: the bot of --autoplay. It plays whole rounds as a player does, through the same
// input injection a window's mouse uses, and never sets game state: once the start panel has come
// in (its entrance over, nothing covering the playfield) it taps the playfield where no control
// is; then, before each frame, it looks at the level as a player sees it (her hearts and
// followers, the triggers in front of her: their kind, where they stand, what a gate would make
// of her hearts, a character's hearts, a gap's need, the finish row's multipliers), lets
// AutoPlanner choose where to pass each row, and presses and drags sideways to get her there. At
// the end it waits for the result panel (its entrance, the payout counter) or the lose panel and
// taps the middle of its button, "NextButton" or "Button", as it stands on the screen. Without a
// panel manager (a start scene with no interface) the first press starts the level and the round
// is over at its end.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlanner.h"
#include "core/level/LevelOutcome.h"
#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace cw {

class ColliderEntity;
class PlayerController;
class UIBase;

class AutoPlayer {
 public:
  // False: it taps to start her walk and then keeps its hands off the glass (she walks straight
  // on), and taps on from the end panel as ever. A level that plays itself shows in such a run.
  bool steers = true;

  // Runs before each frame of frameTime seconds: reads what the last frame left, injects the
  // finger's events for the next one.
  void BeforeFrame(float frameTime);

  // The level manager has reported the end of a level; roundsLeft more are to be played after it
  // (0: the bot taps on from this one's end panel and then does nothing more).
  void OnLevelEnded(const LevelOutcome& outcome, int roundsLeft);
  // No round is under way past its level's end: the bot has tapped on from the last end panel
  // (or there is no panel to tap).
  bool roundOver() const { return !roundOpen_; }

  // Set when the bot cannot play (no player in a loaded level, no end panel to move on from).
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
  // A tap holds the finger down this many frames.
  static constexpr int kTapFrames = 5;
  // The end panel must open, settle and close on a tap within these; else the bot gives up.
  static constexpr int kEndPanelFrames = 1500;

  // A point of the screen with no interface control under it, tried in a fixed order from the
  // lower middle outward; nothing when the interface covers them all (the loading panel).
  static std::optional<engine::Vector2> FreePoint();
  // The middle of an object's rectangle on the screen.
  // The descendant of go (or go) named name, depth first; null when none is.
  static engine::GameObject* FindNamed(engine::GameObject& go, const std::string& name);
  static engine::Vector2 ScreenCentre(const engine::GameObject& go);
  // True when the start panel is up, settled and the playfield free to tap (the web page reports
  // the start panel from then on, as the bot taps from then on).
  static bool StartPanelReady();

 private:
  enum class Phase {
    Start,      // waiting to tap the start panel
    Tapping,    // the start tap's finger is down
    Playing,
    Ended,      // the level is over: waiting for its end panel to settle
    TappingOn,  // the finger is down on, or has lifted from, the end panel's button
    Done,       // the last round is over
  };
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
  // A new level's player: everything read of the last level goes.
  void ForgetLevel();
  void EndPanel();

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

  Phase phase_ = Phase::Start;
  bool roundOpen_ = false;
  int roundsLeft_ = 0;
  LevelOutcome ended_;
  int tapFrames_ = 0;
  int endFrames_ = 0;     // frames since the level ended
  int taps_ = 0;          // taps on this end panel's button
  engine::Vector2 tapAt_{0, 0};
  engine::ObjectRef<engine::GameObject> endPanel_;  // the end panel tapped
};

}  // namespace cw
