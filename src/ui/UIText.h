// UIText: the label of panels and characters; the engine's text with the game's setters.
#pragma once

#include <string>

#include "platform/ui/Text.h"

namespace cw {

class UIText : public engine::Text {
 public:
  static void Register();

  void SetEmpty();
  // The text, with every two-character "\n" sequence turned into a line break.
  void SetNumText(const std::string& data);
  void SetNumText(int data);
};

}  // namespace cw
