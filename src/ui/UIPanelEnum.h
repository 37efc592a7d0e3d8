// UIPanelEnum: the identity of a panel. The member names are also the panels' template names and
// the names of their component types.
#pragma once

#include <cstdint>
#include <string>

namespace cw {

enum class UIPanelEnum : int32_t {
  UIResultPanel = 0,
  UILosePanel = 1,
  UIMainPanel = 2,
  UIStartPanel = 3,
  UILoadingPanel = 4,
  UIReadyPanel = 5,
  UIContinuePanel = 6,
};

// The member name ("UIResultPanel"); the number in decimal for a value outside the enumeration.
std::string PanelName(UIPanelEnum panel);

}  // namespace cw
