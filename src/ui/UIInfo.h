// UIInfo: where a panel with a template lives: its layer (0 is "UILayer1") and its name, which is
// both the template's name under "UI/Prefab/" and its component type's name.
#pragma once

#include <string>

#include "ui/UIPanelEnum.h"

namespace cw {

struct UIInfo {
  UIInfo() = default;
  UIInfo(UIPanelEnum panel, int layer) : PanelEnum(panel), Name(PanelName(panel)), Layer(layer) {}

  UIPanelEnum PanelEnum = UIPanelEnum::UIResultPanel;
  std::string Name;
  int Layer = 0;
};

}  // namespace cw
