#include "ui/panels/UIStartPanel.h"

namespace cw {

void UIStartPanel::Register() { RegisterPanel<UIStartPanel>("UIStartPanel"); }

}  // namespace cw
