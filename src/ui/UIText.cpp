#include "ui/UIText.h"

#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void UIText::Register() {
  // The engine's text fields, so a label in a panel template reads like any Text.
  engine::ComponentRegistry::Register<UIText>("UIText")
      .Field("color", &engine::Graphic::color)
      .Field("raycastTarget", &engine::Graphic::raycastTarget)
      .Field("text", &engine::Text::text)
      .Field("font", &engine::Text::font)
      .Field("fontSize", &engine::Text::fontSize)
      .Field("lineSpacing", &engine::Text::lineSpacing)
      .Field("alignment", &engine::Text::alignment)
      .Field("horizontalOverflow", &engine::Text::horizontalOverflow)
      .Field("outlineWidth", &engine::Text::outlineWidth)
      .Field("outlineColor", &engine::Text::outlineColor)
      .Field("resizeTextForBestFit", &engine::Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &engine::Text::resizeTextMinSize);
}

void UIText::SetEmpty() { text.clear(); }

void UIText::SetNumText(const std::string& data) {
  // Table texts write a line break as the two characters backslash and n.
  std::string out;
  out.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\\' && i + 1 < data.size() && data[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += data[i];
    }
  }
  text = std::move(out);
}

void UIText::SetNumText(int data) { SetNumText(std::to_string(data)); }

}  // namespace cw
