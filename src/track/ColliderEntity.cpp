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
#include "track/NpcController.h"

namespace cw {

using engine::Vector3;

namespace {

// The rays of GetDir start this far above each end and reach this far down: enough for a step
// or a gap's far side.
constexpr float kRayLift = 15;
constexpr float kRayLength = 100;

int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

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
      // The game copes with a divide gate of 0 (GetValue); the level checker refuses it.
      .Rule([](const ColliderEntity& c) -> std::optional<engine::DesignIssue> {
        if (c.IsItem() && c.CurItem == ValueChangeType::除 && c.Value == 0)
          return engine::DesignIssue{"Value", "a Value other than 0 for a divide gate (CurItem 除)"};
        return std::nullopt;
      });
}

void ColliderEntity::OnDelete() {
  if (!IsEnd()) gameObject().SetActive(false);
}

int ColliderEntity::GetValue(int val) {
  if (!IsItem()) return val;
  // Worked in 64 bits and saturated at the 32-bit limits: a big multiplier pins the hearts at the
  // largest value instead of wrapping them round to a loss.
  const std::int64_t v = val;
  switch (CurItem) {
    case ValueChangeType::加: return Saturate(v + Value);
    case ValueChangeType::减: return Saturate(v - Value);
    case ValueChangeType::乘: return Saturate(v * Value);
    case ValueChangeType::除:
      if (Value == 0) {
        if (!_zeroDivideLogged)
          engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a divide gate of 0; the value stays as it is");
        _zeroDivideLogged = true;
        return val;
      }
      return Saturate(v / Value);  // truncates toward zero, as the gate's rule wants; INT32_MIN / -1 too
  }
  return val;
}

Vector3 ColliderEntity::GetDir() const {
  if (!IsNeedNpc()) return engine::math::kForward;
  if (!StartTr || !EndTr) {
    if (!_missingEndsLogged)
      engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a gap or step needs StartTr and EndTr; going straight on");
    _missingEndsLogged = true;
    return engine::math::kForward;
  }
  const Vector3 along = RoadPointBelow(*EndTr.Get()) - RoadPointBelow(*StartTr.Get());
  const float length = glm::length(along);
  return length > engine::math::kEpsilon ? along / length : Vector3(0, 0, 0);
}

std::string ColliderEntity::GetStr() const {
  const std::string value = std::to_string(Value);
  if (!IsItem()) return value;
  switch (CurItem) {
    case ValueChangeType::加: return "+" + value;
    case ValueChangeType::减: return "-" + value;
    case ValueChangeType::乘: return "x" + value;  // the letter x, as the label font draws it
    case ValueChangeType::除: return "÷" + value;
  }
  return value;
}

void ColliderEntity::Start() {
  if (auto* label = gameObject().GetComponentInChildren<engine::TextMesh>()) label->text = GetStr();
  if (!IsNpc()) return;
  if (NpcController* npc = NpcTr.Get())
    npc->InitAni(this);
  else
    engine::Log::Error("ColliderEntity \"" + gameObject().name() + "\": a character's spot needs NpcTr; no one stands here");
}

}  // namespace cw
