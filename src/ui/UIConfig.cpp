/*
 * Tells the panel manager which template to load for a panel that is not up yet and which layer to
 * put it in.
 */
#include "ui/UIConfig.h"

namespace cw {

// Layers count from 0, so 2 means "UILayer3". Each key must equal the enumerator inside its value,
// because the manager looks up by the key but registers the panel under the value.
const std::map<UIPanelEnum, UIInfo> UIConfig::UIInfos = {
    {UIPanelEnum::UIResultPanel, UIInfo(UIPanelEnum::UIResultPanel, 2)},
    {UIPanelEnum::UILosePanel, UIInfo(UIPanelEnum::UILosePanel, 2)},
    {UIPanelEnum::UIMainPanel, UIInfo(UIPanelEnum::UIMainPanel, 1)},
    {UIPanelEnum::UIStartPanel, UIInfo(UIPanelEnum::UIStartPanel, 1)},
    {UIPanelEnum::UIReadyPanel, UIInfo(UIPanelEnum::UIReadyPanel, 3)},
    {UIPanelEnum::UIContinuePanel, UIInfo(UIPanelEnum::UIContinuePanel, 2)},
};

}  // namespace cw
