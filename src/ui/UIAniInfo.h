// UIAniInfo: one entry of a panel's entrance animation, filled in the panel's template: it moves,
// rotates, scales or fades one element from a start value to an end value. Entries of the same
// AniOrder play together; lower orders first (UIAniCommon).
#pragma once

#include <functional>

#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"
#include "platform/serialize/FieldCodec.h"
#include "platform/tween/Ease.h"
#include "ui/AniLoopType.h"
#include "ui/UIAniEnum.h"

namespace engine {
class Graphic;
class Transform;
}  // namespace engine

namespace cw {

struct UIAniInfo {
  engine::ObjectRef<engine::Transform> AniTarget;
  engine::ObjectRef<engine::Graphic> AniGraphic;
  UIAniEnum AniEnum = UIAniEnum::Move;
  AniLoopType LoopType = AniLoopType::Once;
  int Loops = 1;  // -1: endless
  engine::Vector3 From{0, 0, 0}, To{0, 0, 0};
  float MoveFrom = 0, MoveTo = 0;
  engine::Vector3 VecFrom{0, 0, 0}, VecTo{0, 0, 0};
  engine::Vector3 ScaleFrom{0, 0, 0}, ScaleTo{0, 0, 0};
  float AlphaFrom = 0, AlphaTo = 0;
  float AniTime = 0;
  float AniDelay = 0;
  engine::Ease AniEase = engine::Ease::Linear;
  int AniOrder = 0;
  bool IsTweenEnd = false;
  std::function<void()> tweenEnd;

  // Puts the element in its start state; logs "请设置target!!" when it has neither target.
  void OnInit();
  void Play(std::function<void()> endAction);
  void PlayBack(std::function<void()> endAction);

  // A one-shot tween to the end (or start) value that reports itself done.
  void PlayOnce(bool toEnd);

  // The fields by name, for templates (tweenEnd and IsTweenEnd are run-time state).
  static void Describe(engine::FieldList<UIAniInfo>& fields);
};

}  // namespace cw
