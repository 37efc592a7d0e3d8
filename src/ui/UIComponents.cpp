#include "ui/UIComponents.h"

#include "ui/UIManager.h"
#include "ui/UIText.h"

namespace cw {

void RegisterUIComponents() {
  UIManager::Register();
  UIText::Register();
}

}  // namespace cw
