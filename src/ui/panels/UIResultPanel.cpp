#include "ui/panels/UIResultPanel.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "core/data/CoinAmount.h"
#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIAniCommon.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

namespace {

constexpr float kCountTime = 1.0f;
constexpr int kBurstCoins = 8;

std::string WholeNumber(std::int64_t value) { return std::to_string(value); }

}  // namespace

UIResultPanel::UIResultPanel() { PanelEnum = UIPanelEnum::UIResultPanel; }

void UIResultPanel::OnInit() {
  curCoins = UICoins::AttachTo(&transform(), false);
  // The marker sits over the in-level panel's balance, which a tall screen moves down.
  if (UICoins* coins = curCoins.Get()) OnAdaptation(&coins->transform());
  nextBtn = StaticTarvekHelperFunc::FindGo(&transform(), "NextButton");
  GetCoinGo = StaticTarvekHelperFunc::FindGo(&transform(), "GetCoin");
  CoinText = StaticTarvekHelperFunc::FindComponent<UIText>(GetCoinGo.Get(), "UIText");
  CoinText1 = StaticTarvekHelperFunc::FindComponent<UIText>(GetCoinGo.Get(), "UIText1");
  if (engine::GameObject* next = nextBtn.Get()) AddClickEvent(next, [this](engine::GameObject*) { OnNext(); }, true);
  aniCommon = GetComponent<UIAniCommon>();
  if (UIAniCommon* ani = aniCommon.Get()) ani->OnInit();
  if (UIText* text = CoinText.Get()) text->SetEmpty();
  if (UIText* text = CoinText1.Get()) text->SetEmpty();
}

void UIResultPanel::OnOpen(const PanelArgs& objs) {
  UIBase::OnOpen(objs);
  // The arguments count only as a pair of exact ints: a boxed long makes any_cast return null. Any
  // other number of arguments opens the panel without payment or warning.
  const int* score = objs.size() == 2 ? std::any_cast<int>(&objs[0]) : nullptr;
  const int* mul = objs.size() == 2 ? std::any_cast<int>(&objs[1]) : nullptr;
  if (objs.size() == 2 && (!score || !mul)) engine::Log::Warning("UIResultPanel: the score and the multiplier must be ints; nothing is paid");
  // A multiplier of 0 or less pays nothing, and no warning is logged for it.
  if (score && mul && *mul >= 1) Pay(Payout(*score, *mul));
  if (UIAniCommon* ani = aniCommon.Get()) ani->PlayForward();
}

void UIResultPanel::Pay(std::int64_t payout) {
  if (UIText* text = CoinText.Get()) {
    engine::DOTween::Kill(text);
    text->SetNumText("0");
    // The counter runs in doubles, whose whole part is exact far beyond any payout a level
    // gives; its last frame writes the payout itself.
    const double end = static_cast<double>(payout);
    const double lo = std::min(0.0, end), hi = std::max(0.0, end);
    auto value = std::make_shared<double>(0.0);
    engine::ObjectRef<UIText> label(text);
    engine::DOTween::To([value] { return *value; },
                        [value, label, lo, hi](const double& v) {
                          *value = v;
                          if (UIText* t = label.Get()) t->SetNumText(WholeNumber(static_cast<std::int64_t>(std::trunc(std::clamp(v, lo, hi)))));
                        },
                        end, kCountTime)
        .SetTarget(text)
        .OnComplete([label, payout] {
          if (UIText* t = label.Get()) t->SetNumText(WholeNumber(payout));
        });
  }
  GameData::UpdateCoin(CoinAmount(static_cast<long>(payout)));
  UIHelper::SpawnBreakUpUICoin(engine::Vector3(0, 0, 0), BurstTarget(), kBurstCoins, nullptr);
}

engine::Vector3 UIResultPanel::BurstTarget() {
  UICoins* coins = curCoins.Get();
  engine::Transform& marker = coins ? coins->transform() : transform();
  // A panel loaded this frame has not been laid out yet: its marker would still sit at the
  // panel's centre. Laying it out (with its parents) first gives where the balance is on screen.
  if (auto* rect = marker.GetComponent<engine::RectTransform>()) rect->SyncChain();
  return marker.position();
}

void UIResultPanel::OnNext() {
  // The panel goes first; the steps below use only the global instances, and the level advances
  // before the start panel is opened.
  OnDelete(false);
  if (LevelManager* level = LevelManager::Ins) level->GoNextLevel(nullptr);
  if (UIManager* ui = UIManager::Instance) {
    ui->ClosePanel(UIPanelEnum::UIMainPanel);
    ui->OpenPanel(UIPanelEnum::UIStartPanel);
  }
}

void UIResultPanel::Register() { RegisterPanel<UIResultPanel>("UIResultPanel"); }

}  // namespace cw
