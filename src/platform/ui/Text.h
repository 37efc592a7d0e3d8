// Text: an interface label. The text is broken at "\n" and, with horizontalOverflow Wrap, to its
// rectangle's width; the block of lines sits in the rectangle by alignment and may overflow it
// vertically. It is rasterised at the canvas's pixel scale, so it stays sharp at any window size,
// and only again when what it shows changes. An outline (outlineWidth canvas units, 0 = none)
// draws behind the letters in outlineColor.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

  // Labels take no pointer hits unless raycastTarget is set, so a caption never swallows a tap
  // meant for the playfield or the button under it.
  Text();

  std::string text;
  std::shared_ptr<Font> font;  // null: the game font
  int fontSize = 28;           // canvas units
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float outlineWidth = 0;
  Vector4 outlineColor{0, 0, 0, 1};

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
  // The size the text takes unwrapped (width) and wrapped to its rectangle (height), canvas units.
  float preferredWidth();
  float preferredHeight();
  // The lines as they are laid out now (for the current rectangle and canvas scale).
  std::vector<std::string> Lines(float canvasScale);

  void PopulateQuads(std::vector<UiQuad>& out, float canvasScale) override;

  // Registers "Text" and its fields, the Graphic's colour and raycastTarget first.
  static void Register();

 private:
  Font* ResolveFont();
  // What the raster was made from; compared field by field, so a frame that changes nothing
  // allocates nothing.
  struct RasterKey {
    std::string text;
    int px = 0, wrap = 0, column = 0, outlinePx = 0;
    float lineSpacing = 0;
    const Font* font = nullptr;
  };
  RasterKey cacheKey_;
  Font::Raster raster_;
  float rasterScale_ = 1;
};

}  // namespace engine
