// LevelMap: a track seen from above, drawn on the CPU for designers and reviews. The road in its
// theme's colours winds up the page as she walks it (her start at the bottom), with the distance
// marks, every gate and its label, the men, couples and queens (with their hearts), the gaps,
// the steps, the finish line and its row of multipliers. A long track is cut into columns side
// by side, so the picture stays upright and every label stays readable.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Themes.h"
#include "Track.h"

namespace cw::levels {

class LevelMap {
 public:
  static constexpr int kPixelsPerUnit = 6;
  static constexpr double kColumnUnits = 170;  // a column shows at most this much road
  static constexpr double kColumnWidth = 30;   // units: the road and room for the labels beside it
  static constexpr int kHeader = 44;           // pixels: the title above the columns
  static constexpr int kMargin = 12;
  static constexpr int kMaxColumns = 40;       // the longest track the reader takes needs 30

  using Rgb = std::array<double, 3>;

  LevelMap();
  ~LevelMap();
  LevelMap(const LevelMap&) = delete;
  LevelMap& operator=(const LevelMap&) = delete;

  // Draws track in theme's colours (null: Level1's); text with the font file. False, with
  // Error(), when the font cannot be opened (the picture is drawn all the same, without text) or
  // the track is too long for kMaxColumns (nothing is drawn).
  bool Draw(const Track& track, const Themes::Theme* theme, const std::filesystem::path& font);
  // The picture as a PNG; false with Error() when it cannot be written.
  bool WritePng(const std::filesystem::path& file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Columns() const { return columns_; }
  // RGB at a pixel (x right, y down).
  Rgb PixelAt(int x, int y) const;
  // Where a spot of the track (x across the road, z along it) lies in the picture.
  std::array<int, 2> PixelOf(double x, double z) const;
  const std::string& Error() const { return error_; }
  // A gate's label as the map writes it: the sign the game's gate shows, then the operand.
  static std::string GateText(const Track::Operation& op);

 private:
  struct Column {
    double from = 0, to = 0;  // the stretch of road it shows
    int left = 0;             // its left edge in pixels
  };
  class Fonts;  // the font opened at each size it is drawn in

  const Column& ColumnOf(double z) const;
  void Fill(int x0, int y0, int x1, int y1, const Rgb& c, double alpha = 1);
  void Disc(double x, double z, double radiusUnits, const Rgb& c);
  void Rect(double x0, double z0, double x1, double z1, const Rgb& c, double alpha = 1);
  void Heart(int cx, int cy, int size, const Rgb& c);
  void Label(const std::string& utf8, int cx, int cy, int size, const Rgb& fill, const Rgb& outline, bool centred = true);

  void DrawRoad(const Track& t, const Themes::Theme& theme);
  void DrawMarks(const Track& t);
  void DrawFinish(const Track& t);
  void DrawThings(const Track& t);

  int width_ = 0, height_ = 0, columns_ = 0;
  std::vector<Column> cols_;
  std::vector<std::uint8_t> rgb_;
  std::unique_ptr<Fonts> fonts_;
  std::string error_;
};

}  // namespace cw::levels
