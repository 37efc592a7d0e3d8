#include "ui/UIComponents.h"

#include "ui/EventTriggerListener.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIManager.h"
#include "ui/UIRefRoot.h"
#include "ui/UIText.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIStartPanel.h"

namespace cw {

void RegisterUIComponents() {
  UIManager::Register();
  UIBase::Register();
  EventTriggerListener::Register();
  UIRefRoot::Register();
  UIAniCommon::Register();
  UIButtonEffect::Register();
  UIText::Register();
  UILoadingPanel::Register();
  UIMainPanel::Register();
  UIStartPanel::Register();
}

}  // namespace cw
