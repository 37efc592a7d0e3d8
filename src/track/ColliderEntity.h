// ColliderEntity: a trigger volume the level designer places on the track: a heart-value gate, a
// character's spot, a gap or step that followers bridge, or the finish line. It holds data and
// answers a few questions; the player reacts when her body enters its volume.
#pragma once

#include <string>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "track/EntityType.h"
#include "track/ValueChangeType.h"

namespace cw {

class NpcController;

class ColliderEntity : public engine::Component {
 public:
  EntityType CurEntity = EntityType::爱心值;
  ValueChangeType CurItem = ValueChangeType::加;  // a gate's operation
  int Value = 1;                                  // a gate's operand; the label of every kind
  int NpcCount = 0;                               // followers a gap or step takes
  engine::ObjectRef<engine::Transform> StartTr;   // start of a gap or step
  engine::ObjectRef<engine::Transform> EndTr;     // its end, with a trigger volume of its own
  // The character standing at this spot (kinds 1, 2, 3); it takes its idle pose from here.
  engine::ObjectRef<NpcController> NpcTr;
  engine::ObjectRef<engine::Transform> EndStartTr;  // foot of the followers' stair at the finish
  engine::ObjectRef<engine::Transform> EndEndTr;    // its top

  static void Register();

  bool IsItem() const { return CurEntity == EntityType::爱心值; }
  bool IsManNpc() const { return CurEntity == EntityType::男性NPC; }
  bool IsLoversNpc() const { return CurEntity == EntityType::情侣型NPC; }
  bool IsWomanNpc() const { return CurEntity == EntityType::女王型女性NPC; }
  bool IsNpc() const { return IsManNpc() || IsLoversNpc() || IsWomanNpc(); }
  bool IsBreakRoad() const { return CurEntity == EntityType::断裂路面; }
  bool IsHighRoad() const { return CurEntity == EntityType::高阶路面; }
  bool IsNeedNpc() const { return IsBreakRoad() || IsHighRoad(); }
  bool IsEnd() const { return CurEntity == EntityType::终点线; }

  // Switches the trigger's object off so a gate vanishes and cannot fire twice; the finish stays.
  void OnDelete();
  // A gate's arithmetic applied to val; any other kind gives val back. A divide gate of 0 is a
  // level error: it leaves val as it is and says so once. Results beyond the 32-bit range stop
  // at its limits.
  int GetValue(int val);
  // Unit direction along a gap or step, following the road surface between its two ends; world
  // forward for every other kind.
  engine::Vector3 GetDir() const;
  // The label: "+5", "-3", "x2", "÷2" for a gate, the value alone for the other kinds.
  std::string GetStr() const;

  // The label shows GetStr() from before the first frame, and a character's spot sets the
  // character's idle pose.
  void Start() override;

 private:
  bool _undefinedLogged = false;
  mutable bool _missingEndsLogged = false;
};

}  // namespace cw
