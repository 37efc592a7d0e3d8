// The level map, as a designer reads it: the road in its theme's colours, each thing where the
// track puts it, a gap left open, long tracks in columns; and `charmwalk-levels map` run with
// bad arguments says what is wrong and exits 1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelMap.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::levels::LevelMap;
using cw::levels::Themes;
using cw::levels::Track;

// The package path is fixed when the test is compiled, so the drawing tests read the font of that
// package and not one beside the test program.
const std::string kFont = std::string(CHARMWALK_PACKAGE_DIR) + "/Resources/Fonts/NotoSansSC-Bold.otf";

// The colours are far apart on purpose. Between road, side and ground the closest pair is side and
// ground, which differ by 0.4 + 0.1 + 0.4 = 0.9 over the three channels, so a sample accepted
// within 0.08 of one of them can't be another. Keep that spread when changing a value.
Themes::Theme Sea() {
  Themes::Theme t;
  t.name = "sea";
  t.sky = {0.4, 0.8, 0.9};
  t.horizon = {0.9, 0.95, 0.9};
  t.ground = {0.10, 0.30, 0.60};
  // Blue is left at 0.50 while red and green sit near the top at 0.90, which gives the raised road
  // room to read lighter. The drawing test compares just that channel on either side of the step.
  t.road = {0.90, 0.90, 0.50};
  t.side = {0.50, 0.20, 0.20};
  t.line = {1, 1, 1};
  t.light = {1, 1, 1};
  return t;
}

// A straight, flat track: a gate pair, a man, a gap, a queen, a step and a three-block row.
Track Small(double finish = 160) {
  Track t;
  t.file = "Level9.track";
  t.scene = "Level9";
  t.theme = "sea";
  // The finish is the one thing that varies. The pieces keep their places, so two tracks from here
  // differ in length alone and their maps can be compared.
  t.finish = finish;
  t.row = {1, 2, 3};
  t.gates.push_back({30, {cw::ValueChangeType::加, 6}, {cw::ValueChangeType::减, 2}, {}});
  t.characters.push_back({Track::Kind::Man, 50, Track::kSpotX, 0, 0, {}});
  // The gap starts at 70 and is 5 long, so the sample at 72.5 lands in its middle.
  t.crossings.push_back({Track::CrossingKind::Gap, 70, 1, 5, {}});
  t.characters.push_back({Track::Kind::Queen, 100, 0, 6, 2, {}});
  t.crossings.push_back({Track::CrossingKind::High, 130, 1, 0, {}});
  return t;
}

// The sum of the three channels' differences, not the largest of them. The 0.08 allowed by the
// callers is thus shared: 0.03 + 0.02 + 0.02 passes, while 0.03 on each channel (0.09) fails.
double Distance(const LevelMap::Rgb& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Goes through the map's own PixelOf, so a test names a place on the track and still holds if the
// scale, the margins or the cutting into columns changes. The map must have been drawn first.
LevelMap::Rgb At(const LevelMap& map, double x, double z) {
  const auto p = map.PixelOf(x, z);
  return map.PixelAt(p[0], p[1]);
}

// The expected colours come from two sources: road, wall and ground from the theme handed to Draw,
// but gates, characters and row blocks from fixed colours of the map, written out here as numbers.
// A change to the map's palette has to be repeated in the table.
TEST(LevelMap, DrawsEachThingWhereTheTrackPutsIt) {
  const Themes::Theme sea = Sea();
  LevelMap map;
  ASSERT_TRUE(map.Draw(Small(), &sea, kFont)) << map.Error();
  struct Case {
    const char* what;
    double x, z;
    std::array<double, 3> colour;
  };
  const Case cases[] = {
      {"the road's top", 2.0, 12, sea.road},
      {"the ground beside the road", Track::kRoadHalf + 3, 12, sea.ground},
      {"the road's wall", -Track::kRoadHalf + 0.2, 12, sea.side},
      {"the open gap", 2.0, 72.5, sea.ground},
      {"the left gate, a gain", -Track::kGateX, 30, {0.22, 0.78, 0.64}},
      {"the right gate, a loss", Track::kGateX, 30, {1.0, 0.40, 0.42}},
      {"the man", Track::kSpotX, 50, {0.28, 0.45, 0.85}},
      {"the queen", 0.6, 99.5, {0.56, 0.30, 0.78}},
      {"the step's edge", 2.0, 130, sea.side},
      {"the first block of the row", 3.0, 160 + Track::kFinishFoot + Track::kRowFirst, {1.0, 0.45, 0.45}},
      {"the third block of the row", 3.0, 160 + Track::kFinishFoot + Track::kRowFirst + 2 * Track::kRowStep, {1.0, 0.86, 0.38}},
  };
  // Blocks of the row are counted from the first, so the third lies two steps beyond it. A wrong
  // step would pass the first block's sample and fail the third's.
  for (const Case& c : cases) EXPECT_LT(Distance(At(map, c.x, c.z), c.colour), 0.08) << c.what;
  // The raised road beyond the step reads lighter than the road before it.
  EXPECT_GT(At(map, 2.0, 140)[2], At(map, 2.0, 120)[2]) << "the raised road";
}

TEST(LevelMap, ALongTrackIsCutIntoColumnsAndStaysUpright) {
  const Themes::Theme sea = Sea();
  LevelMap shortMap, longMap;
  ASSERT_TRUE(shortMap.Draw(Small(160), &sea, kFont));
  ASSERT_TRUE(longMap.Draw(Small(600), &sea, kFont));
  EXPECT_GT(longMap.Columns(), shortMap.Columns());
  EXPECT_GE(longMap.Columns(), 4);
  // The same scale in both: the long one grows sideways, not into a strip too tall to read.
  const double tallest = LevelMap::kHeader + 2 * LevelMap::kMargin + LevelMap::kColumnUnits * LevelMap::kPixelsPerUnit;
  // The limit is the header, two margins and one full column. The extra 1 leaves room for rounding
  // up to a whole pixel.
  EXPECT_LE(longMap.Height(), tallest + 1);
  // The picture's y runs down while the track runs up, so the nearer place, 320, has the larger y.
  // Both places have to fall in the same column, or the difference would also hold the jump
  // between columns.
  EXPECT_EQ(longMap.PixelOf(2, 320)[1] - longMap.PixelOf(2, 330)[1], 10 * LevelMap::kPixelsPerUnit) << "the scale";
  EXPECT_GT(longMap.Height(), longMap.Width());
  // The finish at 600 and her start at 0 are both on the picture, in different columns.
  const auto start = longMap.PixelOf(0, 0), finish = longMap.PixelOf(0, 600);
  // Columns run from left to right along the track, so the start's pixel is left of the finish's
  // although both are at x = 0.
  EXPECT_LT(start[0], finish[0]);
  for (const auto& p : {start, finish}) {
    EXPECT_TRUE(p[0] >= 0 && p[0] < longMap.Width() && p[1] >= 0 && p[1] < longMap.Height());
  }
}

TEST(LevelMap, WithoutItsFontTheMapSaysSoAndStillDrawsTheRoad) {
  const Themes::Theme sea = Sea();
  LevelMap map;
  // Draw reports failure here and still leaves a picture behind, so a caller can't take a false
  // result to mean that there is nothing to look at. The sample below relies on this.
  EXPECT_FALSE(map.Draw(Small(), &sea, "/no/such/font.otf"));
  EXPECT_NE(map.Error().find("/no/such/font.otf: cannot open the font"), std::string::npos) << map.Error();
  EXPECT_LT(Distance(At(map, 2.0, 12), sea.road), 0.08);
}

TEST(LevelMap, ATrackTooLongToDrawIsRefusedNotAllocated) {
  LevelMap map;
  EXPECT_FALSE(map.Draw(Small(1e7), nullptr, kFont));
  EXPECT_NE(map.Error().find("the track is too long to draw"), std::string::npos) << map.Error();
  // A refused track leaves no pixels at all, unlike a missing font. The product is 0 if either
  // side is.
  EXPECT_EQ(map.Width() * map.Height(), 0);
  EXPECT_TRUE(map.Draw(Small(5000), nullptr, kFont)) << "the longest track a file may hold";
}

TEST(LevelMap, APictureThatCannotBeWrittenIsAnError) {
  LevelMap map;
  // With nothing drawn the path doesn't matter: this is reported before any file is tried.
  EXPECT_FALSE(map.WritePng("/tmp/x.png"));
  EXPECT_EQ(map.Error(), "nothing drawn");
  // The result isn't checked here because the next error would show a failed start: it must name
  // the path, and no longer say "nothing drawn".
  map.Draw(Small(), nullptr, kFont);
  EXPECT_FALSE(map.WritePng("/no/such/folder/map.png"));
  EXPECT_EQ(map.Error(), "/no/such/folder/map.png: cannot be written");
}

// The tool as a designer runs it.
class LevelMapCommand : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = dir_.path() / name;
    std::ofstream(file) << text;
    return file.string();
  }
  cw::test::ProgramOutput Map(const std::string& args) { return cw::test::RunProgram("charmwalk-levels", "map " + args); }
  // The same colours as Sea(), in the text form the tool reads.
  std::string WriteThemes() { return Write("themes.txt", "theme sea\nsky 0.4 0.8 0.9\nhorizon 0.9 0.95 0.9\nground 0.1 0.3 0.6\n"
                                                    "road 0.9 0.9 0.5\nside 0.5 0.2 0.2\nline 1 1 1\nlight 1 1 1\n"); }
  // The track and the themes it is drawn in (its theme is none of the package's).
  std::string Good() {
    // Returns a piece of command line, not a path: the track followed by an option and its value.
    // Whatever a test appends comes after the option, so these runs also show that the picture's
    // path is accepted there.
    return Write("Level4.track", "theme sea\nfinish 120\nrow x1 x2 x3\ngate 30 +6 -2\nman 50 right\ngap 70 1\n") +
           " --themes " + WriteThemes();
  }
  cw::test::TempDir dir_;
};

TEST_F(LevelMapCommand, WritesThePictureOfAShippedTrack) {
  const std::string out = (dir_.path() / "Level7.png").string();
  const auto run = Map(std::string(CHARMWALK_SOURCE_DIR) + "/assets/tracks/Level7.track " + out);
  ASSERT_EQ(run.code, 0) << run.text;
  EXPECT_NE(run.text.find(out + ": "), std::string::npos) << run.text;
  std::ifstream png(out, std::ios::binary);
  // Zeroed first, so a missing or short file fails the comparison instead of reading stray bytes.
  // In a PNG's signature the letters follow one leading byte, hence the + 1 below.
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(LevelMapCommand, BadArgumentsSayWhatIsWrong) {
  const std::string good = Good();
  const std::string out = (dir_.path() / "m.png").string();
  // The divide gate is on the fourth line, after theme, finish and row, which is where the ":4:"
  // in the expected message comes from.
  const std::string bad = Write("Level5.track", "theme sea\nfinish 120\nrow x1 x2\ngate 30 /0 +3\n");
  struct Case {
    std::string args;
    std::string says;
  };
  // Too few and too many paths share one message. In the none.txt row --themes is given twice,
  // once inside good, and it's the later one that is complained about.
  const Case cases[] = {
      {"", "expected a track and the picture to write"},
      {good, "expected a track and the picture to write"},
      {good + " " + out + " extra.png", "expected a track and the picture to write"},
      {good + " " + (dir_.path() / "m.jpg").string(), "m.jpg: the picture is written as a .png"},
      {good + " " + out + " --zoom 2", "unknown option --zoom"},
      {good + " " + out + " --font", "--font needs a value"},
      {(dir_.path() / "Nope.track").string() + " " + out, "Nope.track: not a file"},
      {bad + " " + out + " --themes " + WriteThemes(), "Level5.track:4: gate 30 /0 +3: a divide gate of 0"},
      {good + " " + out + " --themes " + (dir_.path() / "none.txt").string(), "none.txt: not a file"},
      {good + " " + out + " --font /no/font.otf", "/no/font.otf: cannot open the font"},
      {good + " /no/such/folder/m.png", "/no/such/folder/m.png: cannot be written"},
  };
  for (const Case& c : cases) {
    const auto run = Map(c.args);
    EXPECT_EQ(run.code, 1) << c.args << "\n" << run.text;
    // Searched for and not compared whole, since the messages carry the temporary folder's path.
    EXPECT_NE(run.text.find(c.says), std::string::npos) << c.args << "\n" << run.text;
  }
  // One check after the loop is enough, because the runs that name this picture all share the one
  // path.
  EXPECT_FALSE(std::filesystem::exists(out)) << "no picture from a failed run";
}

}  // namespace
