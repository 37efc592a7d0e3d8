/*
 * Lays out a label, fits it to its box and rasterises it, then emits it as one or two quads in the
 * rectangle's local units. Measuring is done in screen pixels: canvas units are multiplied by the
 * canvas scale on the way in, and raster sizes are divided by a scale on the way out.
 * PopulateQuads settles the pixel size first, then the outline, then the lines and the raster,
 * since each depends on the one before. One cache for the fit and one for the raster let an
 * unchanged label skip that work. Both stages overwrite lines_, so its contents hold only until
 * the next wrap.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Rounds to the nearest pixel but never below 1, so the result can also serve as a divisor: 28
// units at scale 1.5 give 42, at scale 0.01 they give 1.
int PixelSize(int fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

}  // namespace

Text::Text() { raycastTarget = false; }

Font* Text::ResolveFont() {
  if (!font) font = Font::Default();
  return font.get();
}

std::vector<std::string> Text::Lines(float canvasScale) {
  Font* f = ResolveFont();
  if (!f) return {};
  RectTransform* rt = rectTransform();
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width * canvasScale : 0;
  // A rectangle of no width wraps nothing rather than one character per line.
  return f->WrapLines(DrawnPixelSize(canvasScale), text, wrap > 0 ? wrap + 0.5f : 0);
}

// Any positive width yields at least one pixel. With width 2, scale 1.5 and a label shrunk from 60
// to 30 pixels, 2 * 1.5 * 0.5 = 1.5 rounds to 2.
int Text::OutlinePixels(int px, float canvasScale) const {
  if (outlineWidth <= 0) return 0;
  // A label shrunk to fit keeps its outline in proportion, or small digits drown in it.
  const float shrink = static_cast<float>(px) / static_cast<float>(PixelSize(fontSize, canvasScale));
  return std::max(1, static_cast<int>(std::lround(outlineWidth * canvasScale * std::min(1.0f, shrink))));
}

// Wraps the text afresh at px, because the line breaks move with the size. A rectangle without
// width or height sets no limit in that direction, and half a pixel of slack absorbs rounding.
bool Text::FitsAt(Font& f, int px, float canvasScale) {
  const Rect r = rectTransform() ? rectTransform()->rect() : Rect();
  const float width = r.width * canvasScale;
  const float height = r.height * canvasScale;
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? width : 0;
  std::vector<std::string>& lines = lines_;
  f.WrapLinesInto(px, text, wrap > 0 ? wrap + 0.5f : 0, lines);
  // The outline adds its thickness on both sides of a line, and above and below the block.
  const int pad = 2 * OutlinePixels(px, canvasScale);
  for (const std::string& line : lines)
    if (width > 0 && static_cast<float>(f.Width(px, line) + pad) > width + 0.5f) return false;
  if (height <= 0 || lines.empty()) return true;
  // All lines but the last advance by the rounded step; the last takes its full height. Three
  // lines of height 30 with spacing 1.2 and pad 4 need 36 * 2 + 34 = 106 pixels.
  const float step = std::lround(f.LineHeight(px) * lineSpacing);
  return step * static_cast<float>(lines.size() - 1) + static_cast<float>(f.LineHeight(px) + pad) <= height + 0.5f;
}

int Text::DrawnPixelSize(float canvasScale) {
  const int full = PixelSize(fontSize, canvasScale);
  Font* f = ResolveFont();
  RectTransform* rt = rectTransform();
  if (!resizeTextForBestFit || !f || !rt || text.empty()) return full;
  const Rect r = rt->rect();
  // A minimum above fontSize is capped at the full size, so the search range is never reversed.
  const int least = std::min(full, PixelSize(resizeTextMinSize, canvasScale));
  // Compared field by field, so that a frame that changes nothing allocates nothing.
  const FitInputs in{full, least, r.width, r.height, canvasScale, outlineWidth, lineSpacing,
                     static_cast<int>(horizontalOverflow), f};
  // A fitted size is at least 1, so 0 marks a cache that was never filled.
  if (fitPx_ > 0 && in == fitInputs_ && text == fitText_) return fitPx_;
  fitInputs_ = in;
  fitText_ = text;
  // The largest size that fits; widths grow with the size, so halving the range finds it in a
  // few measurements (each new size opens the face once).
  int lo = least, hi = full;
  // Trying the full size first settles a label that already fits with one measurement.
  if (FitsAt(*f, hi, canvasScale)) {
    lo = hi;
  } else {
    while (lo < hi) {
      // Rounded up so that the range shrinks on each pass: with lo 10 and hi 11, rounding down
      // would test 10 again forever. If nothing fits, the search ends at least, which is then used
      // although it overflows.
      const int mid = (lo + hi + 1) / 2;
      if (FitsAt(*f, mid, canvasScale)) lo = mid;
      else hi = mid - 1;
    }
  }
  fitPx_ = lo;
  return fitPx_;
}

// Measures at the full font size, ignoring best fit and the outline, and breaks only where the
// text itself does.
float Text::preferredWidth() {
  Font* f = ResolveFont();
  if (!f) return 0;
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1;
  int widest = 0;
  for (const std::string& line : f->WrapLines(PixelSize(fontSize, scale), text, 0))
    widest = std::max(widest, f->Width(PixelSize(fontSize, scale), line));
  return static_cast<float>(widest) / scale;
}

float Text::preferredHeight() {
  Font* f = ResolveFont();
  if (!f) return 0;
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1;
  const auto lines = Lines(scale);
  // The count is unsigned, so size() - 1 below would wrap round to a huge number for no lines.
  if (lines.empty()) return 0;
  const int px = DrawnPixelSize(scale);
  const float step = std::lround(f->LineHeight(px) * lineSpacing);
  return (step * static_cast<float>(lines.size() - 1) + static_cast<float>(f->LineHeight(px))) / scale;
}

void Text::PopulateQuads(std::vector<UiQuad>& out, float canvasScale) {
  RectTransform* rt = rectTransform();
  Font* f = ResolveFont();
  if (!rt || !f || text.empty() || canvasScale <= 0) return;
  const Rect r = rt->rect();
  const int px = DrawnPixelSize(canvasScale);
  const int outlinePx = OutlinePixels(px, canvasScale);
  const int column = AnchorColumn(alignment);
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width * canvasScale : 0;
  // The wrap width is keyed in whole pixels, so a smaller change keeps the raster. The anchor's
  // row is left out because it only moves the finished quad.
  const RasterInputs in{px, static_cast<int>(std::lround(wrap)), column, outlinePx, lineSpacing, f};
  if (!(in == rasterInputs_) || text != rasterText_) {
    rasterInputs_ = in;
    rasterText_ = text;
    // Drawn into the textures of the last text: a label counting every frame allocates nothing.
    std::vector<std::string>& lines = lines_;
    f->WrapLinesInto(px, text, wrap > 0 ? wrap + 0.5f : 0, lines);
    f->RasterizeInto(raster_, px, lines, static_cast<Font::LineAlignment>(column), lineSpacing, outlinePx);
    rasterScale_ = canvasScale;
    // A block larger than any GPU takes as one texture is drawn from a smaller raster instead.
    const int largest = std::max(raster_.width, raster_.height);
    if (largest > Font::kMaxRaster) {
      // The lines keep the breaks made at the full size. A block twice the limit gets a shrink of
      // 0.475, so 50 pixels become 23, and dividing by rasterScale_ below brings the quad back to
      // about its intended size.
      const float shrink = static_cast<float>(Font::kMaxRaster) / static_cast<float>(largest) * 0.95f;
      f->RasterizeInto(raster_, std::max(1, static_cast<int>(px * shrink)), lines,
                       static_cast<Font::LineAlignment>(column), lineSpacing, static_cast<int>(outlinePx * shrink));
      rasterScale_ = canvasScale * shrink;
    }
  }
  if (!raster_.fill) return;
  const float w = raster_.width / rasterScale_;
  const float h = raster_.height / rasterScale_;
  const float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
  const int row = AnchorRow(alignment);
  const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + h * 0.5f : r.yMin() + h;
  // Whole pixels on screen keep the glyphs crisp; the canvas maps one unit to canvasScale pixels.
  const float snap = 1.0f / canvasScale;
  // Only the left and top edges are snapped; the others follow from the raster's size. At scale 2
  // a pixel is 0.5 units, so 10.3 becomes 10.5.
  const float x0 = std::round(x / snap) * snap;
  const float y1 = std::round(top / snap) * snap;
  const auto quad = [&](const std::shared_ptr<Texture2D>& tex, const Vector4& tint) {
    UiQuad q;
    q.corners = {Vector2{x0, y1 - h}, {x0, y1}, {x0 + w, y1}, {x0 + w, y1 - h}};
    q.uvs = {Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    q.color = tint;
    q.texture = tex;
    out.push_back(std::move(q));
  };
  // Pushed before the fill so that it lies behind the letters, and multiplied by the text's alpha
  // so that both fade together.
  if (raster_.outline) quad(raster_.outline, {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a});
  quad(raster_.fill, color);
}

void Text::Register() {
  ComponentRegistry::Register<Text>("Text")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize);
}

}  // namespace engine
