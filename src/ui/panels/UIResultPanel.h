// UIResultPanel: the win panel, loaded from "UI/Prefab/UIResultPanel" onto layer 2 when a level
// is won. Opened with the score and the multiplier (two ints, multiplier 1 or more), it pays
// score x multiplier coins at once, counts the payout up over 1 s in whole numbers and sends a
// burst of 8 coins to its coin display. "NextButton" moves on to the next level's start panel.
#pragma once

#include <cstdint>

#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
}

namespace cw {

class UIAniCommon;
class UICoins;
class UIText;

class UIResultPanel : public UIBase {
 public:
  UIResultPanel();

  void OnInit() override;
  void OnOpen(const PanelArgs& objs) override;

  // Wide enough for any int score times any int multiplier.
  static std::int64_t Payout(int score, int mul) { return static_cast<std::int64_t>(score) * mul; }
  // Where the coin burst lands: the coin display's position on screen, laid out first.
  engine::Vector3 BurstTarget();

  engine::ObjectRef<UICoins> curCoins;
  engine::ObjectRef<engine::GameObject> nextBtn;
  engine::ObjectRef<UIAniCommon> aniCommon;
  engine::ObjectRef<engine::GameObject> GetCoinGo;
  engine::ObjectRef<UIText> CoinText;
  engine::ObjectRef<UIText> CoinText1;

  static void Register();

 private:
  void Pay(std::int64_t payout);
  void OnNext();
};

}  // namespace cw
