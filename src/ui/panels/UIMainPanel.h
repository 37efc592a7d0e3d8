// UIMainPanel: stand-in until the panel's own class lands with the other panels; it behaves as the
// base panel (shown on open, hidden on close).
#pragma once

#include "ui/UIBase.h"

namespace cw {

class UIMainPanel : public UIBase {
 public:
  static void Register();
};

}  // namespace cw
