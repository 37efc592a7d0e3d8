#include "ui/UIComponents.h"

#include "ui/EventTriggerListener.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIManager.h"
#include "ui/UIRefRoot.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UILosePanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UISetGroup.h"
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
  // The panels by their class names: the manager adds a template's panel by the copy's name.
  UIStartPanel::Register();
  UIMainPanel::Register();
  UISetGroup::Register();
  UILoadingPanel::Register();
  UIResultPanel::Register();
  UILosePanel::Register();
  UICoins::Register();
}

}  // namespace cw
