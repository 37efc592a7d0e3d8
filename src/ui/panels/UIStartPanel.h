// UIStartPanel: the panel between levels, under "UILayer2": the level label, the pulsing start
// button "StartBg", the settings group "Sets" and the coin balance "Coins". The start button, or
// a press anywhere that is not over an interface element (a tap on the playfield), starts the
// level: the panel hides, the in-level panel opens and the level manager starts play.
#pragma once

#include "platform/object/ObjectRef.h"
#include "platform/tween/Tween.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace cw {

class UIAniCommon;
class UICoins;
class UISetGroup;
class UIText;

class UIStartPanel : public UIBase {
 public:
  UIStartPanel();

  void OnInit() override;
  void OnOpen(const PanelArgs& objs) override;
  // Hides the panel, then opens the in-level panel.
  void OnClose() override;
  void OnUpdateText() override;
  void OnDestroy() override;
  // The tap on the playfield.
  void Update() override;

  engine::ObjectRef<engine::GameObject> startGo;
  engine::ObjectRef<UIText> levelText;
  engine::ObjectRef<UISetGroup> setGroup;
  engine::ObjectRef<UICoins> curCoins;
  engine::ObjectRef<UIAniCommon> aniCommon;
  engine::ObjectRef<engine::Transform> handTr;

  static void Register();

 private:
  void OnStartLevel();
  bool inited_ = false;  // the playfield tap waits for the controls
  engine::Tween pulse_;
};

}  // namespace cw
