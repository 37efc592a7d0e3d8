/*
 * Shows the panel between levels and turns a press into the start of play. OnInit finds the
 * controls, attaches the settings and coin groups and starts the pulse; OnOpen then passes the
 * opening on to both groups. Two routes lead to OnStartLevel: the click handler on the start
 * button and the press polled in Update. OnStartLevel closes this panel, which opens UIMainPanel,
 * before the level manager is told to start.
 */
#include "ui/panels/UIStartPanel.h"

#include <string>

#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "ui/UIAniCommon.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "ui/panels/UISetGroup.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

UIStartPanel::UIStartPanel() {
  // A built-in panel of the root: the manager never names it, so it knows its own name.
  PanelEnum = UIPanelEnum::UIStartPanel;
  PanelName = "UIStartPanel";
}

void UIStartPanel::OnInit() {
  startGo = StaticTarvekHelperFunc::FindGo(&transform(), "StartBg");
  levelText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "UIText_Level");
  setGroup = UISetGroup::AttachTo(&transform());
  curCoins = UICoins::AttachTo(&transform(), true);
  aniCommon = GetComponent<UIAniCommon>();
  if (UIAniCommon* ani = aniCommon.Get()) ani->OnInit();

  engine::GameObject* start = startGo.Get();
  if (start) {
    if (engine::GameObject* hand = StaticTarvekHelperFunc::FindGo(start, "Hand")) {
      handTr = &hand->transform();
      hand->SetActive(false);
    }
    AddClickEvent(start, [this](engine::GameObject*) { OnStartLevel(); });
  }

  if (UISetGroup* group = setGroup.Get()) OnAdaptation(&group->transform());
  if (UICoins* coins = curCoins.Get()) OnAdaptation(&coins->transform());

  if (start) {
    // A repeated OnInit would otherwise leave two tweens driving the same scale.
    pulse_.Kill();
    // Endless yoyo: 0.8 s to scale 1.2 and 0.8 s back, running until pulse_ is killed.
    pulse_ = engine::DOScale(start->transform(), 1.2f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // Set last, so Update ignores presses until the lookups and handlers above are done.
  inited_ = true;
}

void UIStartPanel::OnOpen(const PanelArgs& objs) {
  UIBase::OnOpen(objs);
  if (UISetGroup* group = setGroup.Get()) group->OnOpen(objs);
  if (UICoins* coins = curCoins.Get()) coins->OnOpen(objs);
  if (UIAniCommon* ani = aniCommon.Get()) ani->PlayForward();
}

void UIStartPanel::OnClose() {
  UIBase::OnClose();
  // Any close opens UIMainPanel, not only the one made by OnStartLevel.
  if (UIManager* ui = UIManager::Instance) ui->OpenPanel(UIPanelEnum::UIMainPanel);
}

void UIStartPanel::OnUpdateText() {
  if (UIText* text = levelText.Get()) text->SetNumText("LEVEL " + std::to_string(GameData::Level()));
}

void UIStartPanel::OnDestroy() {
  // The tween has no end of its own, so it is stopped before the base class tears down.
  pulse_.Kill();
  UIBase::OnDestroy();
}

void UIStartPanel::Update() {
  if (!inited_ || !engine::Input::GetMouseButtonDown(0)) return;
  // A press over a button belongs to the button (settings, the start button's own click).
  UIManager* ui = UIManager::Instance;
  if (ui && ui->IsInUI()) return;
  OnStartLevel();
}

void UIStartPanel::OnStartLevel() {
  // Hidden already: a click and a playfield press in one frame start the level once.
  if (!gameObject().activeSelf()) return;
  OnClose();
  if (LevelManager* level = LevelManager::Ins) level->StartLevel();
}

void UIStartPanel::Register() { RegisterPanel<UIStartPanel>("UIStartPanel"); }

}  // namespace cw
