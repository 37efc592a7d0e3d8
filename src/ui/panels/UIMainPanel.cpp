#include "ui/panels/UIMainPanel.h"

namespace cw {

void UIMainPanel::Register() { RegisterPanel<UIMainPanel>("UIMainPanel"); }

}  // namespace cw
