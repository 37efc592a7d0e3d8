/*
 * Shows the level labels, coin balance and timer icon during a level and leads back to the start
 * panel. OnInit binds the children, attaches the settings group and coin display, and subscribes
 * to the two events that later drive OnUpdateText and ShowTimeIcon. OnOpen replays the entrance
 * and refreshes the balance. Children are looked up by path, and a missing one just drops its
 * feature.
 */
#include "ui/panels/UIMainPanel.h"

#include <any>
#include <string>

#include "core/data/GameData.h"
#include "core/events/Events.h"
#include "core/level/LevelManager.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "ui/UIAniCommon.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "ui/panels/UISetGroup.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

UIMainPanel::UIMainPanel() {
  // A built-in panel of the root: the manager never names it, so it knows its own name.
  PanelEnum = UIPanelEnum::UIMainPanel;
  PanelName = "UIMainPanel";
}

void UIMainPanel::OnInit() {
  levelText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "Top/UIText_Level");
  timeImg = StaticTarvekHelperFunc::FindImage(&transform(), "TimeImg");
  timeText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "UIText_Time");
  curlevelText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "UIText_Level");
  backGo = StaticTarvekHelperFunc::FindGo(&transform(), "Back");
  if (UIText* text = timeText.Get()) text->SetEmpty();
  ShowTimeIcon(false);

  aniCommon = GetComponent<UIAniCommon>();
  if (UIAniCommon* ani = aniCommon.Get()) ani->OnInit();
  setGroup = UISetGroup::AttachTo(&transform());
  // With follow set, the display is initialised and opened right here, so it already listens for
  // balance changes before OnOpen refreshes it again.
  curCoins = UICoins::AttachTo(&transform(), true);

  if (engine::GameObject* back = backGo.Get()) AddClickEvent(back, [this](engine::GameObject*) { OnBack(); }, true);

  if (engine::Image* icon = timeImg.Get()) {
    // Stops the pulse of an earlier OnInit, so that two endless tweens do not scale the same icon.
    pulse_.Kill();
    // From a scale of 1 the icon grows to 1.2 in 0.8 s and shrinks back in another 0.8 s, without
    // end.
    pulse_ = engine::DOScale(icon->transform(), 1.2f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
  }

  AddEventListener(Events::Event_Go_Next, [this](const std::any&) { OnUpdateText(); });
  AddEventListener(Events::Event_Update_Time, [this](const std::any& data) {
    // Anything but a boxed 1 (another number, another type, nothing) hides the icon.
    const int* state = std::any_cast<int>(&data);
    ShowTimeIcon(state && *state == 1);
  });

  // The adaptation comes after the attach calls above, since the settings group and coin display
  // are bound only by then.
  if (UISetGroup* group = setGroup.Get()) OnAdaptation(&group->transform());
  if (UICoins* coins = curCoins.Get()) OnAdaptation(&coins->transform());
  if (engine::GameObject* back = backGo.Get()) OnAdaptation(&back->transform());
  if (engine::GameObject* top = StaticTarvekHelperFunc::FindGo(&transform(), "Top")) OnAdaptation(&top->transform());
}

void UIMainPanel::OnOpen(const PanelArgs& objs) {
  UIBase::OnOpen(objs);
  if (UIAniCommon* ani = aniCommon.Get()) ani->PlayForward();
  if (UICoins* coins = curCoins.Get()) coins->OnOpen(objs);
}

// Level 3 gives "Day 3" in the top label and, for any language value other than 0, "LEVEL3" in the
// other one.
void UIMainPanel::OnUpdateText() {
  const std::string level = std::to_string(GameData::Level());
  if (UIText* text = levelText.Get()) text->SetNumText("Day " + level);
  if (UIText* text = curlevelText.Get()) text->SetNumText((GameData::LanguageVal() == 0 ? "关卡" : "LEVEL") + level);
}

void UIMainPanel::OnDestroy() {
  // The pulse loops forever and does not end by itself, so it is stopped before the panel goes.
  pulse_.Kill();
  UIBase::OnDestroy();
}

void UIMainPanel::OnBack() {
  Close();
  // The next opening plays the entrance from its start values.
  if (UIAniCommon* ani = aniCommon.Get()) ani->OnInit();
  if (LevelManager* level = LevelManager::Ins) level->OnReset();
  if (UIManager* ui = UIManager::Instance) ui->OpenPanel(UIPanelEnum::UIStartPanel);
}

// Switches the icon's object alone; the timer text keeps its content.
void UIMainPanel::ShowTimeIcon(bool on) {
  if (engine::Image* icon = timeImg.Get()) icon->gameObject().SetActive(on);
}

void UIMainPanel::Register() { RegisterPanel<UIMainPanel>("UIMainPanel"); }

}  // namespace cw
