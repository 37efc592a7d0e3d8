// UILoadingPanel: the progress bar and the white cover of scene changes, in "UILayer4" of the root.
// SetProgress(value) queues a bar step (each runs over 0.2 s, one after the other); a full bar hides
// the panel 0.4 s later. SetProgress(state): 1 covers the screen white at once, 2 fades the cover out
// after 1 s and then hides the panel.
#pragma once

#include <deque>

#include "platform/object/InstanceSlot.h"
#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace cw {

class UIText;

class UILoadingPanel : public UIBase {
 public:
  static engine::InstanceSlot<UILoadingPanel> Ins;

  UILoadingPanel();

  void OnInit() override;
  void OnOpen(const PanelArgs& objs) override;
  void OnUpdateText() override;
  void OnDestroy() override;

  void SetProgress(float value);
  void SetProgress(int state);

  engine::ObjectRef<engine::Image> fillImg;
  engine::ObjectRef<UIText> mUIText;
  engine::ObjectRef<engine::Image> whiteImg;
  engine::ObjectRef<engine::GameObject> bgGo;
  engine::ObjectRef<engine::GameObject> sliderGo;
  std::deque<float> progressQueue;
  bool isExcuteEnd = true;

  static void Register();

 private:
  void RunNextStep();
  void OnStepEnd();
  void Hide();
  // The bar's fill and its percentage text; kept here too, so a layout without a bar still
  // counts its steps and hides.
  void SetFill(float value);
  void ShowPercent(float value);
  static void SetOn(engine::GameObject* go, bool on);
  float fill_ = 0;
};

}  // namespace cw
