/*
 * Binds a trigger's fields to scene data and answers questions from them: what a gate makes of a
 * number, which way a crossing runs, what the label reads. Gate arithmetic and labels come from
 * the shared rules table, while directions come from rays cast down onto the road. Level mistakes
 * are logged and answered with a fallback value, and a flag each in GetValue and GetDir limits
 * those messages to one per component.
 */
#include "track/ColliderEntity.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/TextMesh.h"
#include "rules/GateOperation.h"
#include "track/NpcController.h"

namespace cw {

using engine::Vector3;

namespace {

// The rays of GetDir start this far above each end and reach this far down: enough for a step
// or a gap's far side.
constexpr float kRayLift = 15;
// Counted from the lifted start, so road is found from 15 above the transform down to 85 below it.
constexpr float kRayLength = 100;

// Where the road surface lies under a transform, or the transform itself off the road.
Vector3 RoadPointBelow(const engine::Transform& t) {
  engine::RaycastHit hit;
  const Vector3 from = t.position() + Vector3(0, kRayLift, 0);
  if (engine::Physics::Raycast(from, Vector3(0, -1, 0), hit, kRayLength, engine::LayerMask::GetMask({"Road"}))) return hit.point;
  return t.position();
}

}  // namespace

void ColliderEntity::Register() {
  engine::ComponentRegistry::Register<ColliderEntity>("ColliderEntity")
      .Field("CurEntity", &ColliderEntity::CurEntity)
      .Field("CurItem", &ColliderEntity::CurItem)
      .Field("Value", &ColliderEntity::Value)
      .Field("NpcCount", &ColliderEntity::NpcCount, 0, 1000)  // followers; a track holds at most 99
      .Field("StartTr", &ColliderEntity::StartTr)
      .Field("EndTr", &ColliderEntity::EndTr)
      .Field("NpcTr", &ColliderEntity::NpcTr)
      .Field("EndStartTr", &ColliderEntity::EndStartTr)
      .Field("EndEndTr", &ColliderEntity::EndEndTr)
      // The game copes with an undefined operand (GetValue); the level checker refuses it.
      .Rule([](const ColliderEntity& c) -> std::optional<engine::DesignIssue> {
        // Other kinds, and gates whose number has no table entry, leave op null and pass this
        // rule.
        const rules::GateOperation* op = c.IsItem() ? rules::FindGateOperation(c.CurItem) : nullptr;
        if (op && !op->Defined(c.Value))
          return engine::DesignIssue{"Value", "a Value other than " + std::to_string(*op->undefinedOperand) + " for a " +
                                                  std::string(op->word) + " gate (CurItem " + std::string(op->name) + ")"};
        return std::nullopt;
      });
}

void ColliderEntity::OnDelete() {
  if (!IsEnd()) gameObject().SetActive(false);
}

int ColliderEntity::GetValue(int val) {
  if (!IsItem()) return val;
  const rules::GateOperation* op = rules::FindGateOperation(CurItem);
  if (op && !op->Defined(Value)) {
    if (!_undefinedLogged)
      engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a " + std::string(op->word) + " gate of " +
                         std::to_string(Value) + "; the value stays as it is");
    _undefinedLogged = true;
  }
  // The flag above only silences repeats of the message; ApplyGate tests the operand again itself
  // and hands val back unchanged.
  return rules::ApplyGate(CurItem, val, Value);
}

Vector3 ColliderEntity::GetDir() const {
  if (!IsNeedNpc()) return engine::math::kForward;
  if (!StartTr || !EndTr) {
    if (!_missingEndsLogged)
      engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a gap or step needs StartTr and EndTr; going straight on");
    _missingEndsLogged = true;
    return engine::math::kForward;
  }
  // Both ends are dropped to the road first, so markers hung at different heights above it do not
  // tilt the result. Road points (0, 0, 0) and (0, 3, 4) give (0, 0.6, 0.8).
  const Vector3 along = RoadPointBelow(*EndTr.Get()) - RoadPointBelow(*StartTr.Get());
  const float length = glm::length(along);
  // Ends that meet at one road point have no direction: the result is then the zero vector, not
  // forward, and the division by a vanishing length is skipped.
  return length > engine::math::kEpsilon ? along / length : Vector3(0, 0, 0);
}

std::string ColliderEntity::GetStr() const {
  return IsItem() ? rules::GateLabel(CurItem, Value) : std::to_string(Value);
}

void ColliderEntity::Start() {
  // The text child is optional; a trigger without one just shows no label.
  if (auto* label = gameObject().GetComponentInChildren<engine::TextMesh>()) label->text = GetStr();
  if (!IsNpc()) return;
  if (NpcController* npc = NpcTr.Get())
    npc->InitAni(this);
  else
    engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a character's spot needs NpcTr; no one stands here");
}

}  // namespace cw
