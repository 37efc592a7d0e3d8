/*
 * Plays the entrance animation when the panel opens and turns a click on its button into a return
 * to the start panel. OnInit prepares the animation that OnOpen plays, so it has to run first. A
 * missing button or animation component is skipped.
 */
#include "ui/panels/UILosePanel.h"

#include "core/level/LevelManager.h"
#include "platform/object/GameObject.h"
#include "ui/UIAniCommon.h"
#include "ui/UIManager.h"
#include "ui/panels/UICoins.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

UILosePanel::UILosePanel() { PanelEnum = UIPanelEnum::UILosePanel; }

void UILosePanel::OnInit() {
  curCoins = UICoins::AttachTo(&transform(), false);
  restartBtn = StaticTarvekHelperFunc::FindGo(&transform(), "Button");
  if (engine::GameObject* restart = restartBtn.Get()) AddClickEvent(restart, [this](engine::GameObject*) { OnRestart(); }, true);
  aniCommon = GetComponent<UIAniCommon>();
  if (UIAniCommon* ani = aniCommon.Get()) ani->OnInit();
}

void UILosePanel::OnOpen(const PanelArgs& objs) {
  UIBase::OnOpen(objs);
  if (UIAniCommon* ani = aniCommon.Get()) ani->PlayForward();
}

void UILosePanel::OnRestart() {
  // Nothing after this call uses a member of the panel; the remaining steps go through the global
  // instances.
  OnDelete(false);
  if (UIManager* ui = UIManager::Instance) {
    ui->ClosePanel(UIPanelEnum::UIMainPanel);
    ui->OpenPanel(UIPanelEnum::UIStartPanel);
  }
  if (LevelManager* level = LevelManager::Ins) level->OnReset();
}

void UILosePanel::Register() { RegisterPanel<UILosePanel>("UILosePanel"); }

}  // namespace cw
