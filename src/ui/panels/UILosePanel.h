// UILosePanel: the lose panel, loaded from "UI/Prefab/UILosePanel" onto layer 2 when a level is
// lost. Its "Button" replays the level from the start panel.
#pragma once

#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
}

namespace cw {

class UIAniCommon;
class UICoins;

class UILosePanel : public UIBase {
 public:
  UILosePanel();

  void OnInit() override;
  void OnOpen(const PanelArgs& objs) override;

  engine::ObjectRef<UICoins> curCoins;
  engine::ObjectRef<engine::GameObject> restartBtn;
  engine::ObjectRef<UIAniCommon> aniCommon;

  static void Register();

 private:
  void OnRestart();
};

}  // namespace cw
