// UIConfig: the panels the manager knows, with their layers, and the interface resource folders.
// The loading panel is not here: it is only ever the one in the root.
#pragma once

#include <map>

#include "ui/UIInfo.h"
#include "ui/UIPanelEnum.h"

namespace cw {

class UIConfig {
 public:
  static const std::map<UIPanelEnum, UIInfo> UIInfos;

  static constexpr const char* AtlasPath = "UI/Atlas/";
  static constexpr const char* UIPath = "UI/Prefab/";
  static constexpr const char* UITexturePath = "UI/Texture/";
  static constexpr const char* SpineRolePath = "Spine/Role/";
};

}  // namespace cw
