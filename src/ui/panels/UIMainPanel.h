// UIMainPanel: the in-level panel, under "UILayer2": the day label "Top/UIText_Level", the level
// label "UIText_Level" in the language of the settings, the timer "TimeImg" / "UIText_Time", the
// settings group, the coin balance and the back button "Back", which replays the level from the
// start panel. It refreshes its labels on "event_go_next" and shows the timer icon while
// "event_update_time" says 1.
#pragma once

#include "platform/object/ObjectRef.h"
#include "platform/tween/Tween.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace cw {

class UIAniCommon;
class UICoins;
class UISetGroup;
class UIText;

class UIMainPanel : public UIBase {
 public:
  UIMainPanel();

  void OnInit() override;
  void OnOpen(const PanelArgs& objs) override;
  void OnUpdateText() override;
  void OnDestroy() override;

  engine::ObjectRef<UIText> levelText;
  engine::ObjectRef<engine::Image> timeImg;
  engine::ObjectRef<UIAniCommon> aniCommon;
  engine::ObjectRef<UIText> timeText;
  engine::ObjectRef<UIText> curlevelText;
  engine::ObjectRef<UISetGroup> setGroup;
  engine::ObjectRef<UICoins> curCoins;
  engine::ObjectRef<engine::GameObject> backGo;

  static void Register();

 private:
  void OnBack();
  void ShowTimeIcon(bool on);
  engine::Tween pulse_;
};

}  // namespace cw
