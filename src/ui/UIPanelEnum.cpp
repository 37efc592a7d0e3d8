/*
 * Maps each panel value to a literal by hand, so a new enumerator needs its own case here.
 */
#include "ui/UIPanelEnum.h"

namespace cw {

std::string PanelName(UIPanelEnum panel) {
  switch (panel) {
    case UIPanelEnum::UIResultPanel: return "UIResultPanel";
    case UIPanelEnum::UILosePanel: return "UILosePanel";
    case UIPanelEnum::UIMainPanel: return "UIMainPanel";
    case UIPanelEnum::UIStartPanel: return "UIStartPanel";
    case UIPanelEnum::UILoadingPanel: return "UILoadingPanel";
    case UIPanelEnum::UIReadyPanel: return "UIReadyPanel";
    case UIPanelEnum::UIContinuePanel: return "UIContinuePanel";
  }
  // A cast value such as 9 matches no case and comes back as "9".
  return std::to_string(static_cast<int32_t>(panel));
}

}  // namespace cw
