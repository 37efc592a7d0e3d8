// UICoins: the coin balance label of a panel (its child "UIText"). Once initialised it follows
// every change of the balance ("event_update_Coin"); opening it refreshes it too. Result panels
// add one only to mark where the coin burst lands, and never initialise it.
#pragma once

#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace cw {

class UIText;

class UICoins : public UIBase {
 public:
  void OnInit() override;
  // Shows the display and writes the balance.
  void OnOpen(const PanelArgs& objs) override;

  engine::ObjectRef<UIText> coinText;

  static void Register();

 private:
  void Refresh();
};

}  // namespace cw
