// UICoins: the coin balance label of a panel (its child "UIText"). Once initialised it follows
// every change of the balance ("event_update_Coin"); opening it refreshes it too. Result panels
// add one only to mark where the coin burst lands, and never initialise it.
#pragma once

#include "platform/object/ObjectRef.h"
#include "ui/UIBase.h"

namespace engine {
class Transform;
}  // namespace engine

namespace cw {

class UIText;

class UICoins : public UIBase {
 public:
  void OnInit() override;
  // Shows the display and writes the balance.
  void OnOpen(const PanelArgs& objs) override;

  engine::ObjectRef<UIText> coinText;

  // The display on panel's child "Coins" (added if missing), or null without that child. With
  // follow it is initialised and opened, so it shows and follows the balance.
  static UICoins* AttachTo(engine::Transform* panel, bool follow);

  static void Register();

 private:
  void Refresh();
};

}  // namespace cw
