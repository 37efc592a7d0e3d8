// Text: an interface label. The text is broken at "\n" and, with horizontalOverflow Wrap, to its
// rectangle's width; the block of lines sits in the rectangle by alignment and may overflow it
// vertically. It is rasterised at the canvas's pixel scale, so it stays sharp at any window size,
// and only again when what it shows changes. An outline (outlineWidth canvas units, 0 = none)
// draws behind the letters in outlineColor. With resizeTextForBestFit the label shrinks, down to
// resizeTextMinSize, until it fits its rectangle (a long number in a small box), its outline with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 1;  // canvas units

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
  // The size the text takes unwrapped (width) and wrapped to its rectangle (height), canvas units.
  float preferredWidth();
  float preferredHeight();
  // The lines as they are laid out now (for the current rectangle and canvas scale).
  std::vector<std::string> Lines(float canvasScale);
  // The pixel size the text is drawn at for a canvas scale: fontSize scaled, or with best fit the
  // largest size down to resizeTextMinSize at which every line, outline included, fits the
  // rectangle's width and the block its height.
  int DrawnPixelSize(float canvasScale);

  void PopulateQuads(std::vector<UiQuad>& out, float canvasScale) override;

  // Registers "Text" and its fields, the Graphic's colour and raycastTarget first.
  static void Register();

 private:
  Font* ResolveFont();
  bool FitsAt(Font& f, int px, float canvasScale);
  int OutlinePixels(int px, float canvasScale) const;
  // What the raster was made from, and the text it shows; compared field by field, so a frame
  // that changes nothing allocates nothing.
  struct RasterInputs {
    int px = 0, wrap = 0, column = 0, outlinePx = 0;
    float lineSpacing = 0;
    const Font* font = nullptr;
    bool operator==(const RasterInputs&) const = default;
  };
  RasterInputs rasterInputs_;
  std::string rasterText_;
  // What the last best fit was worked out for, and its result.
  struct FitInputs {
    int full = 0, least = 0;
    float width = 0, height = 0, scale = 0, outline = 0, lineSpacing = 0;
    int overflow = 0;
    const Font* font = nullptr;
    bool operator==(const FitInputs&) const = default;
  };
  FitInputs fitInputs_;
  std::string fitText_;
  int fitPx_ = 0;
  Font::Raster raster_;
  float rasterScale_ = 1;
  // The lines of the last layout or fit, kept so that a new text reuses their strings.
  std::vector<std::string> lines_;
};

}  // namespace engine
