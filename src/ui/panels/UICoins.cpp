/*
 * Writes the coin balance into a label, both when the display opens and when the coin event fires.
 * AttachTo finds or adds the component on a panel's "Coins" child. Both paths end in Refresh,
 * which does nothing while no label is bound.
 */
#include "ui/panels/UICoins.h"

#include "core/data/CoinAmount.h"
#include "core/data/GameData.h"
#include "core/events/Events.h"
#include "platform/object/GameObject.h"
#include "ui/UIText.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

void UICoins::OnInit() {
  coinText = StaticTarvekHelperFunc::FindComponent<UIText>(this, "UIText");
  AddEventListener(Events::Event_Update_Coin, [this](const std::any&) { Refresh(); });
}

void UICoins::OnOpen(const PanelArgs& objs) {
  UIBase::OnOpen(objs);
  Refresh();
}

UICoins* UICoins::AttachTo(engine::Transform* panel, bool follow) {
  engine::GameObject* coins = StaticTarvekHelperFunc::FindGo(panel, "Coins");
  if (!coins) return nullptr;
  UICoins* display = coins->GetComponent<UICoins>();
  if (!display) display = coins->AddComponent<UICoins>();
  if (follow) {
    // OnInit must come first: it binds the label that the refresh in OnOpen writes to.
    display->OnInit();
    display->OnOpen({});
  }
  return display;
}

void UICoins::Refresh() {
  // The balance is a big integer: every digit is shown, never a shortened form.
  if (UIText* text = coinText.Get()) text->SetNumText(CoinAmountText(GameData::CoinCount()));
}

void UICoins::Register() { RegisterPanel<UICoins>("UICoins"); }

}  // namespace cw
