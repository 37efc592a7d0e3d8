// charmwalk-sounds, run as the build runs it: a clip for every row of the sound table, each a
// clean, audible WAV (effects short and silent at both ends, the music a seamless loop), the
// same bytes on every run, and a table naming an unknown clip refused with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/config/MusicDataMgr.h"
#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
const std::string kTable = CHARMWALK_SOURCE_DIR "/assets/config/MusicData.csv";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<engine::AudioClip> DecodeFile(const fs::path& path) {
  std::string error;
  auto clip = engine::AudioClip::Decode(ReadBytes(path), error);
  EXPECT_NE(clip, nullptr) << path << ": " << error;
  return clip;
}

double Rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / std::max<size_t>(1, s.size()));
}

class SoundsToolTest : public ::testing::Test {
 protected:
  cw::test::TempDir dir;
  fs::path out = dir / "Sounds";
};

TEST_F(SoundsToolTest, MakesACleanClipForEveryRowOfTheTable) {
  auto run = cw::test::RunProgram("charmwalk-sounds", kTable + " " + out.string());
  ASSERT_EQ(run.code, 0) << run.text;
  const std::vector<std::string> effects = {"gate",     "gate_loss", "kiss", "heart_throw", "heart_land",
                                            "duel_win", "duel_lose", "plank", "step", "follow",
                                            "coin",     "button",    "win",   "lose"};
  for (const std::string& name : effects) {
    SCOPED_TRACE(name);
    auto clip = DecodeFile(out / (name + ".wav"));
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 1.7f);  // the win's fanfare is the longest
    const auto& s = clip->data();
    EXPECT_GT(Rms(s), 1500.0);  // clearly audible
    EXPECT_LT(*std::max_element(s.begin(), s.end()), 32767);  // not clipped
    EXPECT_GT(*std::min_element(s.begin(), s.end()), -32767);
    EXPECT_LT(std::abs(s.front()), 64);  // no click at either end
    EXPECT_LT(std::abs(s.back()), 64);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 15);
}

TEST_F(SoundsToolTest, TheMusicLoopsWithoutASeam) {
  auto run = cw::test::RunProgram("charmwalk-sounds", kTable + " " + out.string());
  ASSERT_EQ(run.code, 0) << run.text;
  auto clip = DecodeFile(out / "bgm.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length(), 8.0f);
  const auto& s = clip->data();
  EXPECT_GT(Rms(s), 1500.0);
  // The step from the last sample back to the first is no bigger than the steps inside the music.
  std::vector<int> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  const int typical = steps[steps.size() * 9 / 10];
  EXPECT_LE(std::abs(s.front() - s.back()), typical);
  // And the loop is no silence padded at the end: its last tenth of a second sounds.
  std::vector<std::int16_t> tail(s.end() - clip->frequency() / 10, s.end());
  EXPECT_GT(Rms(tail), 500.0);
}

TEST_F(SoundsToolTest, EveryRunWritesTheSameBytes) {
  ASSERT_EQ(cw::test::RunProgram("charmwalk-sounds", kTable + " " + (dir / "a").string()).code, 0);
  ASSERT_EQ(cw::test::RunProgram("charmwalk-sounds", kTable + " " + (dir / "b").string()).code, 0);
  for (const char* name : {"bgm.wav", "kiss.wav", "win.wav"}) EXPECT_EQ(ReadBytes(dir / "a" / name), ReadBytes(dir / "b" / name)) << name;
}

TEST_F(SoundsToolTest, RefusesATableNamingAClipItCannotMake) {
  struct Case {
    const char* what;
    std::string csv;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unknown clip", "ID,Name,Type,Default,Size\nstring,string,int,int,int\nkey,,,,\n1,bgm,2,1,50\n2,moo,1,0,60\n",
       ":5: no sound recipe for clip \"moo\""},
      {"empty name", "ID,Name,Type,Default,Size\nstring,string,int,int,int\nkey,,,,\n1,,2,1,50\n", ":4: empty Name"},
      {"no Name column", "ID,Clip\nstring,string\nkey,\n1,bgm\n", ":1: no \"Name\" column"},
      {"broken CSV", "ID,Name\n\"1,bgm\n", ":2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path table = dir / "table.csv";
    std::ofstream(table, std::ios::binary | std::ios::trunc) << c.csv;
    auto run = cw::test::RunProgram("charmwalk-sounds", table.string() + " " + out.string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.text.find(c.message), std::string::npos) << run.text;
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(cw::test::RunProgram("charmwalk-sounds", "").code, 2);
  EXPECT_NE(cw::test::RunProgram("charmwalk-sounds", (dir / "missing.csv").string() + " " + out.string()).code, 0);
}

// The build put a clip in the package for every row of the packaged table.
TEST(PackagedSoundsTest, EveryRowOfThePackagedTableHasItsClip) {
  cw::test::TestEngine engine;
  const std::vector<std::uint8_t> table = ReadBytes(fs::path(CHARMWALK_PACKAGE_DIR) / "StreamingAssets/Config/MusicData.bytes");
  cw::MusicDataMgr::InitData(table);
  int rows = 0;
  for (int id = 1; id < 100; ++id) {
    const cw::MusicDataItem* row = cw::MusicDataMgr::GetDataItemById(std::to_string(id));
    if (!row) continue;
    ++rows;
    EXPECT_NE(engine::Resources::Load<engine::AudioClip>("Sounds/" + row->Name), nullptr) << row->Name;
  }
  EXPECT_GE(rows, 15);
}

}  // namespace
