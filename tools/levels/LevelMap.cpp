/*
 * Paints a track, seen from above, into a buffer of RGB bytes and saves it as a PNG. The road is
 * cut into stretches that stand side by side as columns, z rising up the page. Draw sets the size
 * and columns, then paints ground, road, marks, finish, things and title in that order, later ones
 * covering earlier ones. ColumnOf and PixelOf turn track places into pixels, so they need the
 * columns laid out, and the painting ends in Fill, which clips to the picture. WritePng saves what
 * the last Draw left.
 */
#include "LevelMap.h"

#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "rules/GateOperation.h"

namespace cw::levels {

namespace {

using Rgb = LevelMap::Rgb;

// Level1's colours, for a track drawn without its theme.
const Themes::Theme& Meadow() {
  static const Themes::Theme t = [] {
    Themes::Theme m;
    m.name = "meadow";
    m.sky = {0.45, 0.72, 0.98};
    m.horizon = {1.0, 0.83, 0.76};
    m.ground = {0.58, 0.80, 0.88};
    m.road = {0.97, 0.77, 0.80};
    m.side = {0.78, 0.42, 0.52};
    m.line = {1, 1, 1};
    m.light = {1.0, 0.94, 0.84};
    return m;
  }();
  return t;
}

constexpr Rgb kInk{0.18, 0.12, 0.20};       // text and outlines
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGain{0.22, 0.78, 0.64};      // the gates' teal and coral, as in the game
constexpr Rgb kLoss{1.0, 0.40, 0.42};
constexpr Rgb kPost{0.95, 0.93, 0.96};
constexpr Rgb kMan{0.28, 0.45, 0.85};
constexpr Rgb kWoman{0.98, 0.45, 0.66};
constexpr Rgb kQueen{0.56, 0.30, 0.78};
constexpr Rgb kGold{1.0, 0.82, 0.30};
constexpr Rgb kEntourage{0.16, 0.14, 0.20};
constexpr Rgb kHer{1.0, 0.36, 0.58};
constexpr Rgb kHeart{0.94, 0.20, 0.38};
constexpr Rgb kProp{0.98, 0.70, 0.25};
constexpr Rgb kFloor{1.0, 0.93, 0.75};     // the dance floor, as the podiums
constexpr Rgb kRainbow[] = {{1.0, 0.45, 0.45}, {1.0, 0.64, 0.36}, {1.0, 0.86, 0.38}, {0.60, 0.90, 0.45},
                            {0.38, 0.85, 0.80}, {0.42, 0.66, 1.0}, {0.64, 0.52, 1.0},  {0.95, 0.50, 0.92}};
// The entourage stands around the queen (tools/levels/make_templates.py).
constexpr double kEntourageAt[][2] = {{-1.7, 2.2}, {1.7, 2.2}, {-3.0, 0.6}, {3.0, 0.6}};

constexpr double kRoadLeft = 12;   // units from a column's left edge to the road's middle
constexpr double kGateShown = 0.8;  // a gate's half depth as drawn (the real one is a sliver)

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

bool Gains(const Track::Operation& o) {
  // An operation the rules do not know counts as no gain and gets the coral gate.
  const rules::GateOperation* rule = rules::FindGateOperation(o.op);
  return rule && !rule->loss;
}

}  // namespace

std::string LevelMap::GateText(const Track::Operation& op) { return rules::GateLabel(op.op, op.value); }

// Opens the font once for each size and outline width and keeps it for later labels. It owns the
// faces and closes them before TTF_Quit, which has to come last. inited_ stays false when TTF_Init
// fails, so the destructor then leaves TTF_Quit alone.
class LevelMap::Fonts {
 public:
  explicit Fonts(std::filesystem::path file) : file_(std::move(file)) {}
  ~Fonts() {
    for (auto& [key, f] : faces_)
      if (f) TTF_CloseFont(f);
    if (inited_) TTF_Quit();
  }
  // Opens the file once to say whether text can be drawn.
  bool Open(std::string& error) {
    if (TTF_Init() != 0) {
      error = std::string("the text library does not start: ") + TTF_GetError();
      return false;
    }
    inited_ = true;
    if (!At(16, 0)) {
      error = file_.string() + ": cannot open the font (" + TTF_GetError() + ")";
      return false;
    }
    return true;
  }
  TTF_Font* At(int size, int outline) {
    // A face that fails to open is kept as null, so it is not tried again for every label. The
    // outline is set on the face itself, hence a separate face for outlined text.
    auto [it, fresh] = faces_.try_emplace({size, outline}, nullptr);
    if (fresh) {
      it->second = TTF_OpenFont(file_.string().c_str(), size);
      if (it->second && outline > 0) TTF_SetFontOutline(it->second, outline);
    }
    return it->second;
  }

 private:
  std::filesystem::path file_;
  std::map<std::pair<int, int>, TTF_Font*> faces_;
  bool inited_ = false;
};

// Defaulted here, where Fonts is complete, because deleting the object behind fonts_ needs its
// full definition.
LevelMap::LevelMap() = default;
LevelMap::~LevelMap() = default;

// False with a picture means the font could not be used: the map is drawn without text and can
// still be saved. False for a track too long leaves the buffer empty, and WritePng then refuses.
bool LevelMap::Draw(const Track& track, const Themes::Theme* theme, const std::filesystem::path& font) {
  const Themes::Theme& th = theme ? *theme : Meadow();
  error_.clear();
  rgb_.clear();
  width_ = height_ = columns_ = 0;
  // A rough count taken before anything is allocated: the columns set the buffer's width, and a
  // finish that is not finite could not be turned into a whole number.
  const double needed = (track.finish + 60) / kColumnUnits;
  if (!std::isfinite(track.finish) || needed > kMaxColumns) {
    error_ = "the track is too long to draw (a finish at " + std::to_string(track.finish) + ")";
    return false;
  }
  fonts_ = std::make_unique<Fonts>(font);
  bool textOk = fonts_->Open(error_);
  if (!textOk) fonts_.reset();

  // From a little behind her start to a little beyond the row's last block.
  const int blocks = std::max<int>(1, static_cast<int>(track.row.size()));
  const double from = -12;
  const double to = track.finish + Track::kFinishFoot + Track::kRowFirst + Track::kRowStep * (blocks - 1) +
                    Track::kRowDepth / 2 + 8;
  // Rounded up, then the span is shared evenly. If a column held 100 units, a span of 250 would
  // give 3 columns of 83.3 units and not a last one half empty.
  columns_ = std::max(1, static_cast<int>(std::ceil((to - from) / kColumnUnits)));
  const double length = (to - from) / columns_;
  const int colPixels = static_cast<int>(kColumnWidth * kPixelsPerUnit);
  width_ = 2 * kMargin + columns_ * colPixels;
  height_ = kHeader + 2 * kMargin + static_cast<int>(std::ceil(length * kPixelsPerUnit));
  cols_.clear();
  for (int c = 0; c < columns_; ++c) cols_.push_back({from + c * length, from + (c + 1) * length, kMargin + c * colPixels});
  // The width is widened to size_t first, so the product is not worked out in int.
  rgb_.assign(static_cast<size_t>(width_) * height_ * 3, 0);

  // The calm ground far below; the title on a strip of sky above.
  Fill(0, 0, width_, height_, th.ground);
  Fill(0, 0, width_, kHeader, Mix(th.sky, th.horizon, 0.55));
  for (int c = 1; c < columns_; ++c) Fill(cols_[c].left - 1, kHeader, cols_[c].left + 1, height_, Mix(th.ground, kInk, 0.25));

  DrawRoad(track, th);
  DrawMarks(track);
  DrawFinish(track);
  DrawThings(track);

  std::string title = track.scene.empty() ? track.file : track.scene;
  title += "   " + th.name + "   " + std::to_string(track.hearts) + " hearts   finish " +
           std::to_string(static_cast<long long>(std::lround(track.finish)));
  Label(title, kMargin, kHeader / 2, 20, kWhite, kInk, false);
  return textOk;
}

// A z on a shared edge belongs to the column that starts there, as the test is z < c.to. A z
// before the first column falls into the first, one past the end into the last.
const LevelMap::Column& LevelMap::ColumnOf(double z) const {
  for (const Column& c : cols_)
    if (z < c.to) return c;
  return cols_.back();
}

// z grows upwards while pixel rows grow downwards, so the row is measured from the column's far
// end. At 10 pixels a unit, x = -2 would lie (12 - 2) * 10 = 100 pixels from the column's left
// edge, and a z 3 units short of c.to 30 pixels under the top.
std::array<int, 2> LevelMap::PixelOf(double x, double z) const {
  const Column& c = ColumnOf(z);
  const int px = c.left + static_cast<int>(std::lround((kRoadLeft + x) * kPixelsPerUnit));
  const int py = kHeader + kMargin + static_cast<int>(std::lround((c.to - z) * kPixelsPerUnit));
  return {px, py};
}

LevelMap::Rgb LevelMap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  return {rgb_[i] / 255.0, rgb_[i + 1] / 255.0, rgb_[i + 2] / 255.0};
}

// Blends a colour over a rectangle whose right and bottom edges are left out, so touching
// rectangles do not overlap. A byte of 100 under a colour of 1.0 at alpha 0.4 becomes 100 * 0.6 +
// 255 * 0.4 = 162.
void LevelMap::Fill(int x0, int y0, int x1, int y1, const Rgb& c, double alpha) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
      for (int k = 0; k < 3; ++k) p[k] = Byte(p[k] / 255.0 * (1 - alpha) + c[k] * alpha);
    }
  }
}

// A rectangle of the track, cut where it runs from one column into the next.
void LevelMap::Rect(double x0, double z0, double x1, double z1, const Rgb& c, double alpha) {
  for (const Column& col : cols_) {
    const double a = std::max(z0, col.from), b = std::min(z1, col.to);
    if (a >= b) continue;
    // The middle of the piece picks the column: its end b may equal col.to, which PixelOf would
    // place in the next column.
    const auto p0 = PixelOf(x0, (a + b) / 2), p1 = PixelOf(x1, (a + b) / 2);
    const int ya = kHeader + kMargin + static_cast<int>(std::lround((col.to - b) * kPixelsPerUnit));
    const int yb = kHeader + kMargin + static_cast<int>(std::lround((col.to - a) * kPixelsPerUnit));
    // The sides may come in either order, and a piece thinner than a pixel still gets one row.
    Fill(std::min(p0[0], p1[0]), ya, std::max(p0[0], p1[0]), std::max(yb, ya + 1), c, alpha);
  }
}

void LevelMap::Disc(double x, double z, double radiusUnits, const Rgb& c) {
  const auto centre = PixelOf(x, z);
  const double r = radiusUnits * kPixelsPerUnit;
  // The extra pixel leaves room for the soft edge: the colour is full up to r - 0.5, half at r and
  // gone past r + 0.5. With r = 9 the rim begins past 7.8 pixels.
  const int n = static_cast<int>(std::ceil(r)) + 1;
  for (int dy = -n; dy <= n; ++dy) {
    for (int dx = -n; dx <= n; ++dx) {
      const double d = std::hypot(dx, dy);
      if (d > r + 0.5) continue;
      // A dark rim so that a character reads on any road.
      const Rgb& colour = d > r - 1.2 ? kInk : c;
      Fill(centre[0] + dx, centre[1] + dy, centre[0] + dx + 1, centre[1] + dy + 1, colour, std::clamp(r + 0.5 - d, 0.0, 1.0));
    }
  }
}

void LevelMap::Heart(int cx, int cy, int size, const Rgb& c) {
  // Two lobes and a point: |x|-shifted circles over a triangle.
  const double s = size / 2.0;
  // dy grows downwards, so the point at y = 1 is at the bottom. For a size of 12, s is 6 and the
  // tip lies 6 pixels under the centre.
  for (int dy = -size; dy <= size; ++dy) {
    for (int dx = -size; dx <= size; ++dx) {
      const double x = dx / s, y = dy / s;
      const bool lobe = std::hypot(std::abs(x) - 0.5, y + 0.3) <= 0.55;
      // The triangle's half width is 1.05 at y = -0.3, just where the lobes reach (0.5 + 0.55),
      // and narrows to 0 at y = 1.
      const bool point = y >= -0.3 && y <= 1.0 && std::abs(x) <= 1.05 * (1.0 - y) / 1.3;
      if (lobe || point) Fill(cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, c);
    }
  }
}

// cy is the text's middle; cx is its middle or, when not centred, its left edge. Without fonts
// nothing is drawn, so callers need not ask first.
void LevelMap::Label(const std::string& utf8, int cx, int cy, int size, const Rgb& fill, const Rgb& outline, bool centred) {
  if (!fonts_ || utf8.empty()) return;
  constexpr int kOutline = 2;
  TTF_Font* inner = fonts_->At(size, 0);
  TTF_Font* outer = fonts_->At(size, kOutline);
  if (!inner) return;
  auto blit = [&](TTF_Font* f, const Rgb& c, int shift) {
    if (!f) return;
    // Rendered in white since just the alpha is used: the colour comes from c, and ARGB8888 puts
    // the alpha in the top byte.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return;
    int w = argb->w, h = argb->h;
    int innerW = 0, innerH = 0;
    // Both passes are placed by the plain text's size. The outlined image is larger by the
    // outline's width on every side, so shifting it by 2 pixels puts its letters under the plain
    // ones.
    TTF_SizeUTF8(inner, utf8.c_str(), &innerW, &innerH);
    const int x0 = (centred ? cx - innerW / 2 : cx) - shift;
    const int y0 = cy - innerH / 2 - shift;
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < w; ++x) {
        const double a = ((row[x] >> 24) & 0xff) / 255.0;
        if (a > 0) Fill(x0 + x, y0 + y, x0 + x + 1, y0 + y + 1, c, a);
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  };
  // The outline goes first; drawn second it would cover the letters.
  blit(outer, outline, kOutline);
  blit(inner, fill, 0);
}

void LevelMap::DrawRoad(const Track& t, const Themes::Theme& th) {
  auto inGap = [&](double z) {
    for (const Track::Crossing& c : t.crossings)
      if (c.kind == Track::CrossingKind::Gap && z >= c.z && z < c.z + c.length) return true;
    return false;
  };
  const double half = Track::kRoadHalf;
  const double wall = 0.45;
  for (const Column& col : cols_) {
    const int y0 = kHeader + kMargin, y1 = y0 + static_cast<int>(std::lround((col.to - col.from) * kPixelsPerUnit));
    // Worked one pixel row at a time, because the road's centre, height and gaps change with z.
    // Rows over a gap are skipped and leave the ground showing.
    for (int y = y0; y < y1; ++y) {
      const double z = col.to - (y - y0 + 0.5) / kPixelsPerUnit;
      if (z < t.RoadStart() || z > t.RoadEnd() || inGap(z)) continue;
      const double cx = t.CentreX(z);
      // Higher road reads lighter: each step and each hill's rise lifts the colour a little.
      const int steps = t.StepsAt(z);
      // 2 steps and a rise of 3 units beyond them give 0.10 * 2 + 0.04 * 3 = 0.32. The clamp keeps
      // high road from fading to white and low road from going too dark.
      const double lift = std::clamp(0.10 * steps + 0.04 * (t.Top(z) - steps * Track::kStepHeight), -0.15, 0.45);
      const Rgb top = lift >= 0 ? Mix(th.road, kWhite, lift) : Mix(th.road, kInk, -lift);
      const int l = PixelOf(cx - half, z)[0], r = PixelOf(cx + half, z)[0];
      const int il = PixelOf(cx - half + wall, z)[0], ir = PixelOf(cx + half - wall, z)[0];
      Fill(l, y, r, y + 1, th.side);
      Fill(il, y, ir, y + 1, top);
      // The dashed centre line: 5 on, 5 off.
      if (std::fmod(std::fmod(z, 10.0) + 10.0, 10.0) < 5.0) {
        // The remainder is taken twice because fmod keeps the sign: z = -3 gives 7, a blank, and z
        // = 12 gives 2, a dash.
        const int ml = PixelOf(cx - 0.15, z)[0], mr = PixelOf(cx + 0.15, z)[0];
        Fill(ml, y, std::max(mr, ml + 1), y + 1, th.line, 0.9);
      }
    }
  }
  // A step's edge: a dark band where the road rises.
  for (const Track::Crossing& c : t.crossings) {
    if (c.kind != Track::CrossingKind::High) continue;
    const double cx = t.CentreX(c.z);
    Rect(cx - half, c.z - 0.4, cx + half, c.z + 0.4, th.side);
  }
}

void LevelMap::DrawMarks(const Track& t) {
  for (int z = 0; z <= t.finish + 30; z += 25) {
    const double cx = t.CentreX(z);
    const bool major = z % 50 == 0;
    const double x = cx - Track::kRoadHalf - 0.6;
    Rect(x - (major ? 2.0 : 1.0), z - 0.15, x, z + 0.15, kInk, 0.8);
    const auto p = PixelOf(x - 2.4, z);
    if (major && p[1] > kHeader + kMargin + 8) {  // not into the title
      Label(std::to_string(z), p[0] - 16, p[1], 13, kWhite, kInk);
    }
  }
  // Her start.
  Disc(0, 0, 0.9, kHer);
}

void LevelMap::DrawFinish(const Track& t) {
  const double cx = t.CentreX(t.finish);
  // A chequered line across the road.
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double x = cx - Track::kRoadHalf + i;
      const double z = t.finish - 1 + j;
      Rect(x, z, x + 1, z + 1, (i + j) % 2 == 0 ? kInk : kWhite);
    }
  }
  const auto p = PixelOf(cx + Track::kRoadHalf + 0.8, t.finish);
  Label("finish", p[0], p[1], 14, kWhite, kInk, false);
  // The dance floor before the row, where she stops with no follower.
  const double foot = t.finish + Track::kFinishFoot;
  Rect(cx - 4.5, foot - Track::kFloorDepth, cx + 4.5, foot, kFloor);
  for (size_t i = 0; i < t.row.size(); ++i) {
    // Draw uses the same sum for the far end of the map; a change here alone could put the last
    // block outside it.
    const double mid = t.finish + Track::kFinishFoot + Track::kRowFirst + Track::kRowStep * static_cast<double>(i);
    const double x = t.CentreX(mid);
    const double w = 4.5;
    // The dark block shows as a 0.2 unit border round the coloured one. Colours repeat after
    // eight, so block 8 takes block 0's.
    Rect(x - w, mid - Track::kRowDepth / 2, x + w, mid + Track::kRowDepth / 2, kInk);
    Rect(x - w + 0.2, mid - Track::kRowDepth / 2 + 0.2, x + w - 0.2, mid + Track::kRowDepth / 2 - 0.2,
         kRainbow[i % std::size(kRainbow)]);
    const auto q = PixelOf(x, mid);
    std::string label = "x";
    label += std::to_string(t.row[i]);
    Label(label, q[0], q[1], 14, kWhite, kInk);
  }
}

void LevelMap::DrawThings(const Track& t) {
  const double note = Track::kRoadHalf + 1.0;  // notes stand to the right of the road
  for (const Track::Prop& p : t.props) Disc(t.CentreX(p.z) + p.x, p.z, 0.5, kProp);

  for (const Track::Crossing& c : t.crossings) {
    const double cx = t.CentreX(c.z);
    const bool gap = c.kind == Track::CrossingKind::Gap;
    const double at = gap ? c.z + c.length / 2 : c.z;
    const auto p = PixelOf(cx + note, at);
    // The followers it takes, shown as the little men they are.
    Label(std::string(gap ? "gap " : "step ") + std::to_string(c.followers), p[0], p[1], 13, kWhite, kInk, false);
  }

  for (const Track::Gate& g : t.gates) {
    const double cx = t.CentreX(g.z);
    const double inner = Track::kGateX - 2.1, outer = Track::kGateX + 2.1;
    const Track::Operation* ops[] = {&g.left, &g.right};
    for (int side = 0; side < 2; ++side) {
      const double s = side == 0 ? -1 : 1;
      const Rgb& c = Gains(*ops[side]) ? kGain : kLoss;
      // On the left s is -1 and the first side is the greater one; Rect sorts them.
      Rect(cx + s * inner, g.z - kGateShown, cx + s * outer, g.z + kGateShown, kInk);
      Rect(cx + s * inner + 0.15, g.z - kGateShown + 0.15, cx + s * outer - 0.15, g.z + kGateShown - 0.15, c);
      const auto q = PixelOf(cx + s * Track::kGateX, g.z + kGateShown + 1.6);
      Label(LevelMap::GateText(*ops[side]), q[0], q[1], 17, kWhite, kInk);
    }
    Rect(cx - 0.25, g.z - 0.4, cx + 0.25, g.z + 0.4, kPost);
  }

  for (const Track::Character& ch : t.characters) {
    const double x = t.CentreX(ch.z) + ch.x;
    switch (ch.kind) {
      case Track::Kind::Man:
        // His trigger lies before him: a faint band shows where she must pass to win him.
        Rect(x - Track::kSpotHalfWidth, ch.z - Track::kSpotLead, x + Track::kSpotHalfWidth,
             ch.z - Track::kSpotLead + Track::kTriggerDepth, kMan, 0.35);
        Disc(x, ch.z, 0.9, kMan);
        break;
      case Track::Kind::Couple: {
        Rect(x - Track::kSpotHalfWidth, ch.z - Track::kSpotLead, x + Track::kSpotHalfWidth,
             ch.z - Track::kSpotLead + Track::kTriggerDepth, kWoman, 0.35);
        Disc(x - 0.6, ch.z, 0.8, kMan);
        Disc(x + 0.6, ch.z, 0.8, kWoman);
        if (ch.hearts > 0) {
          const auto p = PixelOf(t.CentreX(ch.z) + note, ch.z);
          Heart(p[0] + 7, p[1], 12, kHeart);
          Label(std::to_string(ch.hearts), p[0] + 18, p[1], 14, kWhite, kInk, false);
        }
        break;
      }
      case Track::Kind::Queen: {
        const double lead = Track::kQueenLead;
        Rect(t.CentreX(ch.z) - Track::kRoadHalf, ch.z - lead, t.CentreX(ch.z) + Track::kRoadHalf, ch.z - lead + 0.6, kQueen, 0.45);
        // The index goes into kEntourageAt, which has four places, so kMaxEntourage must not go
        // past four. The note below still gives the full count.
        for (int i = 0; i < ch.entourage && i < Track::kMaxEntourage; ++i)
          Disc(x + kEntourageAt[i][0], ch.z + kEntourageAt[i][1], 0.7, kEntourage);
        Disc(x, ch.z, 1.3, kQueen);
        Disc(x, ch.z + 0.9, 0.55, kGold);
        const auto p = PixelOf(t.CentreX(ch.z) + note, ch.z);
        Heart(p[0] + 7, p[1], 12, kHeart);
        Label(std::to_string(ch.hearts) + "  +" + std::to_string(ch.entourage), p[0] + 18, p[1], 14, kWhite, kInk, false);
        break;
      }
    }
  }
}

bool LevelMap::WritePng(const std::filesystem::path& file) {
  // Empty before the first Draw and after one refused for length.
  if (rgb_.empty()) {
    error_ = "nothing drawn";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), width_, height_, 3, rgb_.data(), width_ * 3)) {
    error_ = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace cw::levels
