// Font: a TrueType/OpenType face loaded by resource path ("Fonts/NotoSansSC-Bold"), rendered
// with SDL2_ttf at any pixel size. It breaks text into lines (at "\n", and to a width: between
// words, and anywhere between Chinese or Japanese characters) and rasterises lines into a white
// coverage texture that interface text and 3D labels tint with their colour.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Asset.h"

struct _TTF_Font;

namespace engine {

class Font : public Asset {
 public:
  static constexpr const char* kDefaultPath = "Fonts/NotoSansSC-Bold";
  // The largest raster side every GL ES 3 device can take as a texture.
  static constexpr int kMaxRaster = 2048;
  enum class LineAlignment { Left = 0, Center = 1, Right = 2 };

  ~Font() override;

  // The game's font (kDefaultPath); null, said once per engine run in the log, when the
  // package has none.
  static std::shared_ptr<Font> Default();
  // Forgets that the missing font was reported (an engine starting).
  static void ResetReports();
  static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<Font> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string& error);

  // Pixel sizes are clamped to 1..512.
  int LineHeight(int pixelSize);
  int Width(int pixelSize, const std::string& utf8);
  bool HasCharacter(char32_t codepoint);
  // Lines of text; maxWidth <= 0 breaks only at "\n".
  std::vector<std::string> WrapLines(int pixelSize, const std::string& utf8, float maxWidth);
  // The same lines into out, over the strings it holds (a label that changes often asks anew on
  // every change, and short lines then cost no allocation).
  void WrapLinesInto(int pixelSize, const std::string& utf8, float maxWidth, std::vector<std::string>& out);

  struct Raster {
    std::shared_ptr<Texture2D> fill;
    std::shared_ptr<Texture2D> outline;  // null without an outline
    int width = 0;                       // pixels, both textures
    int height = 0;
  };
  // The lines stacked top to bottom, lineSpacing × line height apart, each aligned in the
  // widest line's width; with outlinePixels > 0 also the outline behind them. Empty text gives
  // an empty raster.
  Raster Rasterize(int pixelSize, const std::vector<std::string>& lines, LineAlignment alignment, float lineSpacing,
                   int outlinePixels = 0);
  // The same raster drawn into the textures `into` already has (made when it has none, the
  // outline's dropped when no longer wanted): the same pixels, and once the textures have grown
  // to the label's size, no allocation. Whoever shares those textures sees the new text.
  void RasterizeInto(Raster& into, int pixelSize, const std::vector<std::string>& lines, LineAlignment alignment,
                     float lineSpacing, int outlinePixels = 0);

 private:
  _TTF_Font* AtSize(int pixelSize, int outline = 0);
  std::vector<std::uint8_t> bytes_;
  std::map<std::pair<int, int>, _TTF_Font*> faces_;
};

}  // namespace engine
