/*
 * Runs queued bar steps one at a time and hides the panel once the bar is full; separately it
 * drives a white cover. The float SetProgress appends a target, RunNextStep tweens the fill to it,
 * and OnStepEnd either takes the next target or schedules the hide. isExcuteEnd is the gate
 * between them: it is false while a step runs, so calls in that time just queue. The int overload
 * works on the cover and leaves the queue alone.
 */
#include "ui/panels/UILoadingPanel.h"

#include <cstdio>

#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/DOVirtual.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

engine::InstanceSlot<UILoadingPanel> UILoadingPanel::Ins;

namespace {

constexpr float kStepTime = 0.2f;   // one queued bar step
constexpr float kHideDelay = 0.4f;  // a full bar stays this long
constexpr float kRevealDelay = 1.0f;
constexpr float kRevealTime = 1.0f;

}  // namespace

UILoadingPanel::UILoadingPanel() {
  // A built-in panel of the root, registered at set-up only.
  PanelEnum = UIPanelEnum::UILoadingPanel;
  PanelName = "UILoadingPanel";
}

void UILoadingPanel::OnInit() {
  Ins = this;
  fillImg = StaticTarvekHelperFunc::FindImage(&transform(), "Slider/Fill");
  mUIText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "Slider/UIText");
  whiteImg = StaticTarvekHelperFunc::FindImage(&transform(), "WhiteImg");
  bgGo = StaticTarvekHelperFunc::FindGo(&transform(), "Bg");
  sliderGo = StaticTarvekHelperFunc::FindGo(&transform(), "Slider");
  progressQueue.clear();
  SetFill(0);
  StaticTarvekHelperFunc::SetAlpha(whiteImg.Get(), 0);
}

void UILoadingPanel::OnOpen(const PanelArgs& objs) { UIBase::OnOpen(objs); }

void UILoadingPanel::OnUpdateText() { ShowPercent(fill_); }

void UILoadingPanel::OnDestroy() {
  engine::DOTween::Kill(this);
  UIBase::OnDestroy();
  Ins.Release(this);
}

void UILoadingPanel::SetProgress(float value) {
  if (!gameObject().activeSelf()) {
    engine::DOTween::Kill(this);  // a hide still pending must not take the new showing down
    // The kill can stop a step before OnStepEnd has set this flag again. Left false, it would keep
    // the call below from starting a step.
    isExcuteEnd = true;
    SetFill(0);
    SetOn(bgGo.Get(), true);
    SetOn(sliderGo.Get(), true);
    gameObject().SetActive(true);
    if (value <= 0) return;
  }
  // On a hidden panel with an empty queue, 0.5f starts a step at once. A 1.0f sent 0.1 s later
  // waits, runs from 0.2 s to 0.4 s, and the panel hides at about 0.8 s.
  progressQueue.push_back(value);
  if (isExcuteEnd) RunNextStep();
}

// The argument's type picks the overload: 1 raises the white cover, while 1.0f queues a full bar.
void UILoadingPanel::SetProgress(int state) {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  engine::Image* white = whiteImg.Get();
  if (state == 1) {
    SetOn(bgGo.Get(), false);
    SetOn(sliderGo.Get(), false);
    if (white) {
      engine::DOTween::Kill(white);
      white->SetAlpha(1);
    }
  } else if (state == 2) {
    // Unlike the delayed call below, the fade is not tagged with this panel for OnDestroy to kill,
    // so its callback checks that the panel still exists.
    engine::ObjectRef<UILoadingPanel> self(this);
    auto hide = [self] {
      if (UILoadingPanel* panel = self.Get()) panel->Hide();
    };
    if (white) {
      engine::DOTween::Kill(white);
      engine::DOFade(*white, 0, kRevealTime).SetDelay(kRevealDelay).OnComplete(hide);
    } else {
      engine::DOVirtual::DelayedCall(kRevealDelay + kRevealTime, hide, false).SetTarget(this);
    }
  }
}

void UILoadingPanel::RunNextStep() {
  if (progressQueue.empty()) return;
  const float to = progressQueue.front();
  progressQueue.pop_front();
  isExcuteEnd = false;
  // One tween drives the bar and its percentage together, from where the bar is now.
  engine::DOTween::To([this] { return fill_; }, [this](const float& v) { SetFill(v); }, to, kStepTime)
      .SetTarget(this)
      .OnComplete([this] { OnStepEnd(); });
}

void UILoadingPanel::OnStepEnd() {
  isExcuteEnd = true;
  if (fill_ >= 1) {
    // Steps still queued wait for the next call.
    engine::DOVirtual::DelayedCall(kHideDelay, [this] {
      Hide();
      SetFill(0);
    }, false).SetTarget(this);
    return;
  }
  RunNextStep();
}

// Close is used when the manager holds this very panel under its identity; otherwise, also without
// a manager, OnClose runs directly.
void UILoadingPanel::Hide() {
  UIManager* ui = UIManager::Instance;
  if (ui && ui->GetPanelTrans(PanelEnum) == this)
    Close();
  else
    OnClose();
}

void UILoadingPanel::SetFill(float value) {
  fill_ = value;
  if (engine::Image* fill = fillImg.Get()) fill->SetFillAmount(value);
  ShowPercent(value);
}

void UILoadingPanel::ShowPercent(float value) {
  UIText* text = mUIText.Get();
  if (!text) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(value) * 100.0);
  text->SetNumText(buffer);
}

void UILoadingPanel::SetOn(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void UILoadingPanel::Register() { RegisterPanel<UILoadingPanel>("UILoadingPanel"); }

}  // namespace cw
