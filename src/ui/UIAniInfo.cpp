/*
 * Carries one animation entry from its start value to its end value and back. OnInit puts the
 * element at the start; Play and PlayBack then store the caller's callback, kill what still runs
 * on the targets and either loop or hand over to PlayOnce. AniEnum picks both the pair of values
 * and the reference that is used. A tween is given just its end value and sets off from where the
 * element stands, so OnInit has to come before the first Play.
 */
#include "ui/UIAniInfo.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTweens.h"

namespace cw {

void UIAniInfo::OnInit() {
  engine::Transform* tr = AniTarget.Get();
  engine::Graphic* graphic = AniGraphic.Get();
  // One reference is enough to pass, but the kind decides which one counts: Alpha needs
  // AniGraphic, the other kinds need AniTarget. If the wrong one is filled in, no start value is
  // set and TweenTo later returns an inactive handle.
  if (!tr && !graphic) {
    engine::Log::Error("请设置target!!");
    return;
  }
  switch (AniEnum) {
    case UIAniEnum::Move:
      if (tr) tr->set_localPosition(From);
      break;
    case UIAniEnum::MoveX:
      // y and z are read back from the element, so a layout position on the other axes survives.
      if (tr) tr->set_localPosition({MoveFrom, tr->localPosition().y, tr->localPosition().z});
      break;
    case UIAniEnum::MoveY:
      if (tr) tr->set_localPosition({tr->localPosition().x, MoveFrom, tr->localPosition().z});
      break;
    case UIAniEnum::Rotate:
      if (tr) tr->set_localEulerAngles(VecFrom);
      break;
    case UIAniEnum::Scale:
      if (tr) tr->set_localScale(ScaleFrom);
      break;
    case UIAniEnum::Alpha:
      if (graphic) graphic->SetAlpha(AlphaFrom);
      break;
  }
  IsTweenEnd = false;
}

namespace {

// The tween taking the entry's element to one end, or an inactive handle when the element it
// needs is missing.
engine::Tween TweenTo(const UIAniInfo& info, bool toEnd) {
  engine::Transform* tr = info.AniTarget.Get();
  engine::Graphic* graphic = info.AniGraphic.Get();
  switch (info.AniEnum) {
    case UIAniEnum::Move:
      if (tr) return engine::DOLocalMove(*tr, toEnd ? info.To : info.From, info.AniTime);
      break;
    case UIAniEnum::MoveX:
      if (tr) return engine::DOLocalMoveX(*tr, toEnd ? info.MoveTo : info.MoveFrom, info.AniTime);
      break;
    case UIAniEnum::MoveY:
      if (tr) return engine::DOLocalMoveY(*tr, toEnd ? info.MoveTo : info.MoveFrom, info.AniTime);
      break;
    case UIAniEnum::Rotate:
      if (tr) return engine::DOLocalRotate(*tr, toEnd ? info.VecTo : info.VecFrom, info.AniTime);
      break;
    case UIAniEnum::Scale:
      if (tr) return engine::DOScale(*tr, toEnd ? info.ScaleTo : info.ScaleFrom, info.AniTime);
      break;
    case UIAniEnum::Alpha:
      if (graphic) return engine::DOFade(*graphic, toEnd ? info.AlphaTo : info.AlphaFrom, info.AniTime);
      break;
  }
  return {};
}

// Kills by target on both references, whatever AniEnum says, so tweens that other code runs on the
// same objects stop as well.
void StopTweens(const UIAniInfo& info) {
  if (engine::Transform* tr = info.AniTarget.Get()) engine::DOTween::Kill(tr);
  if (engine::Graphic* graphic = info.AniGraphic.Get()) engine::DOTween::Kill(graphic);
}

}  // namespace

void UIAniInfo::Play(std::function<void()> endAction) {
  // Replaces a callback still waiting from an interrupted run; that older one is then not called.
  tweenEnd = std::move(endAction);
  IsTweenEnd = false;
  StopTweens(*this);
  if (LoopType == AniLoopType::Loop) {
    // Reported done as it starts, so a looping entry never holds its group up.
    if (auto end = std::exchange(tweenEnd, {})) end();
    IsTweenEnd = true;
    engine::Tween tween = TweenTo(*this, true);
    // Yoyo turns round on each loop: with AniTime 0.5 and Loops 2 the element reaches the end
    // value after 0.5 s and is back after 1 s, plus the delay.
    if (tween) tween.SetDelay(AniDelay).SetEase(AniEase).SetLoops(Loops, engine::LoopType::Yoyo);
    return;
  }
  PlayOnce(true);
}

void UIAniInfo::PlayBack(std::function<void()> endAction) {
  tweenEnd = std::move(endAction);
  IsTweenEnd = false;
  StopTweens(*this);
  if (LoopType == AniLoopType::Loop) {
    // Stopped where it is, and done at once.
    if (auto end = std::exchange(tweenEnd, {})) end();
    IsTweenEnd = true;
    return;
  }
  PlayOnce(false);
}

void UIAniInfo::PlayOnce(bool toEnd) {
  engine::Tween tween = TweenTo(*this, toEnd);
  if (!tween) return;  // nothing to animate: the group waits (the layout data lacks a target)
  // The callback holds this, so the entry must stay alive at the same address until the tween
  // completes or is killed.
  tween.SetDelay(AniDelay).SetEase(AniEase).OnComplete([this] {
    // Set before the call, so the callback already sees the entry as done; tweenEnd is emptied
    // first, so a callback that calls Play again can store a new one.
    IsTweenEnd = true;
    if (auto end = std::exchange(tweenEnd, {})) end();
  });
}

void UIAniInfo::Describe(engine::FieldList<UIAniInfo>& fields) {
  fields.Add("AniTarget", &UIAniInfo::AniTarget)
      .Add("AniGraphic", &UIAniInfo::AniGraphic)
      .Add("AniEnum", &UIAniInfo::AniEnum)
      .Add("LoopType", &UIAniInfo::LoopType)
      .Add("Loops", &UIAniInfo::Loops)
      .Add("From", &UIAniInfo::From)
      .Add("To", &UIAniInfo::To)
      .Add("MoveFrom", &UIAniInfo::MoveFrom)
      .Add("MoveTo", &UIAniInfo::MoveTo)
      .Add("VecFrom", &UIAniInfo::VecFrom)
      .Add("VecTo", &UIAniInfo::VecTo)
      .Add("ScaleFrom", &UIAniInfo::ScaleFrom)
      .Add("ScaleTo", &UIAniInfo::ScaleTo)
      .Add("AlphaFrom", &UIAniInfo::AlphaFrom)
      .Add("AlphaTo", &UIAniInfo::AlphaTo)
      .Add("AniTime", &UIAniInfo::AniTime)
      .Add("AniDelay", &UIAniInfo::AniDelay)
      .Add("AniEase", &UIAniInfo::AniEase)
      .Add("AniOrder", &UIAniInfo::AniOrder);
}

}  // namespace cw
