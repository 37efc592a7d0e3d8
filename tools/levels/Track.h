// Track: one level as the designer wrote it in a .track file (docs/levels.md), read by
// TrackReader and laid out by TrackBuilder. Distances are road units along z from her start;
// x is across the road from its middle (negative: left). The road's shape (where it winds, how
// high its top lies, where it must run straight) is worked out here, from the model alone, so
// that the scene, the map and the checks all see one road.
#pragma once

#include <string>
#include <vector>

#include "rules/Crossing.h"
#include "rules/Finish.h"
#include "rules/ValueChangeType.h"

namespace cw::levels {

class Track {
 public:
  // The sizes the track templates are built with (tools/levels/make_templates.py).
  static constexpr double kRoadHalf = 5.0;      // the road is 10 wide
  static constexpr double kLane = 3.5;          // her lane: x from -kLane to kLane
  static constexpr double kHerHalf = 0.5;       // her own half width
  static constexpr double kMaxSway = 0.7;       // a bend's largest sway, so her lane stays on the road
  static constexpr double kMaxHill = 3.0;
  static constexpr double kGateX = 2.9;         // a gate's centre off the middle
  static constexpr double kGateDepth = 0.5;
  static constexpr double kSpotX = 3.4;         // a man standing left or right
  static constexpr double kCoupleX = 3.0;       // the couple standing left or right
  static constexpr double kSpotHalfWidth = 2.1;  // a man's or the couple's trigger, centred on him
  static constexpr double kSpotLead = 6.0;      // ... lies this far before him
  static constexpr double kTriggerDepth = 0.6;
  static constexpr double kQueenLead = 8.0;     // the queen stands this far beyond her trigger
  static constexpr double kGapLead = 3.0;       // a gap's trigger this far before its near edge
  static constexpr double kGapLength = 5.0;     // the template's gap
  static constexpr double kGapEnd = 0.5;        // the end trigger beyond the far edge, this far below the top
  static constexpr double kStepLead = 11.0;     // a high road's trigger this far before the step
  static constexpr double kStepHeight = rules::Crossing::kColumnStep;  // one column step
  static constexpr double kStepEnd = 1.0;       // the end trigger this far onto the raised road
  // The stair's foot beyond the finish line: beyond where she stops with no follower (she meets
  // the line 0.8 before it and walks 12 on), so that she dances on the dance floor, never inside
  // a block.
  static constexpr double kFinishFoot = 13.0;
  static constexpr double kFloorDepth = 7.0;    // the dance floor, flush with the road, up to the foot
  static constexpr double kRowFirst = rules::Finish::kFirstStep;  // the first block under the first step
  static constexpr double kRowStep = rules::Finish::kStep;        // and one block per step
  static constexpr double kRowDepth = 3.0;
  static constexpr int kMaxBlocks = 8;
  static constexpr double kStartClear = 10.0;   // nothing stands nearer her start than this
  static constexpr double kStartStraight = 20.0;  // the road is straight up to here
  static constexpr double kRoadBehind = 24.0;   // the first road starts this far behind her
  static constexpr double kRoadBeyond = 47.0;   // the last road ends this far beyond the finish
  static constexpr int kMaxEntourage = 4;
  // A kissed man (or a couple's partner) joins her some 1.2 s after the kiss (the clip's kiss
  // frame, then the hearts' flight): about 9 units of her walk. A crossing's trigger, and the
  // finish line, lie at least this far beyond the trigger of a man or couple kissed before them.
  static constexpr double kKissJoin = 9.5;
  // The root object a built scene carries when its track may be won hands-off (`hands-off`).
  static constexpr const char* kHandsOffMarker = "HandsOff";

  // Where an entry came from, for messages: its line number and its text as written.
  struct Source {
    int line = 0;
    std::string text;
  };

  // A gate's operation (rules/GateOperation.h) and its operand.
  struct Operation {
    ValueChangeType op = ValueChangeType::加;
    int value = 1;
  };

  struct Hill {
    double from = 0, to = 0, height = 0;  // a rise (or, negative, a dip) at the middle of from..to
    Source source;
  };
  struct Bend {
    double from = 0, to = 0, sway = 0;  // the centre winds by up to |sway| between from and to
    Source source;
  };
  struct Gate {
    double z = 0;
    Operation left, right;
    Source source;
  };
  enum class Kind { Man, Couple, Queen };
  struct Character {
    Kind kind = Kind::Man;
    double z = 0;
    double x = 0;        // off the road's middle (the queen stands on it)
    int hearts = 0;      // the couple's woman's or the queen's hearts
    int entourage = 0;   // the queen's followers, 0..kMaxEntourage
    Source source;
  };
  enum class CrossingKind { Gap, High };
  struct Crossing {
    CrossingKind kind = CrossingKind::Gap;
    double z = 0;        // a gap's near edge, a high road's step
    int followers = 1;   // planks, or the followers of the columns
    double length = kGapLength;  // a gap's length (a step has none)
    Source source;
  };
  enum class PropKind { Pinwheel, Balloon, SwingSign };
  struct Prop {
    PropKind kind = PropKind::Pinwheel;
    double z = 0;
    double x = 0;
    Source source;
  };
  // A stretch of road from..to (along z) that runs straight.
  struct Stretch {
    double from = 0, to = 0;
  };

  std::string file;     // as given, for messages
  std::string scene;    // "LevelN", from the file's name
  std::string theme;
  int hearts = 2;
  double finish = 0;
  std::vector<int> row;  // the finish row's multipliers, climbing
  std::vector<Hill> hills;
  std::vector<Bend> bends;
  std::vector<Gate> gates;
  std::vector<Character> characters;
  std::vector<Crossing> crossings;  // in z order
  std::vector<Prop> props;
  // A tutorial may be won with no steering: the check lets it play itself.
  bool handsOff = false;

  // The road's shape.
  // The straight stretches: the start, around each gap and step, the finish and beyond.
  std::vector<Stretch> Straights() const;
  // The road's centre x at z.
  double CentreX(double z) const;
  // How many steps up the road lies at z (each high road's step raises it by kStepHeight).
  int StepsAt(double z) const;
  // The road's top at z on the road that lies steps up (hills included).
  double Top(double z, int steps) const;
  // The road's top where she walks at z.
  double Top(double z) const { return Top(z, StepsAt(z)); }
  // Where the road ends: its first road starts at RoadStart(), its last ends at RoadEnd().
  double RoadStart() const { return -kRoadBehind; }
  double RoadEnd() const { return finish + kRoadBeyond; }
  // The stretch a gap or a step keeps straight.
  static Stretch StraightAround(const Crossing& c);
};

}  // namespace cw::levels
