// UISetGroup: the settings group of the start and in-level panels (child "Sets"): the settings
// button "SetBtn" folds the group "Child" out and in; "Sound" and "Shake" in it flip the stored
// sound and vibration switches at once, their icons following; "Back" (shown only away from
// position 0) calls the owner's back action. It has no panel identity of its own.
#pragma once

#include <functional>

#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Transform;
}

namespace cw {

class UISetGroup : public UIBase {
 public:
  using UIBase::OnInit;
  // pos 0: the group of the start and in-level panels, without its back button.
  void OnInit(int pos, std::function<void()> backCall);
  // The group on panel's child "Sets" (added if missing), initialised at position 0 with no back
  // call; null without that child.
  static UISetGroup* AttachTo(engine::Transform* panel);
  // Refreshes the icons; the group's object is left as it is.
  void OnOpen(const PanelArgs& objs) override;

  engine::ObjectRef<engine::GameObject> setGo;
  engine::ObjectRef<engine::GameObject> setGroupGo;
  engine::ObjectRef<engine::GameObject> soundGo;
  engine::ObjectRef<engine::GameObject> shakeGo;
  engine::ObjectRef<engine::GameObject> backGo;
  std::function<void()> goBackAction;

  static void Register();

 private:
  void OnSetClick();
  void OnSoundClick();
  void OnShakeClick();
  void RefreshIcons();
};

}  // namespace cw
