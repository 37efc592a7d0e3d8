#include "ui/UIComponents.h"

#include "ui/UIManager.h"

namespace cw {

void RegisterUIComponents() { UIManager::Register(); }

}  // namespace cw
