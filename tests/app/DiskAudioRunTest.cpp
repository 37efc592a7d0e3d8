// What a windowed run sends to the sound output, recorded by SDL's disk audio driver (16-bit
// stereo at 44100 Hz in a raw file): the start panel's tune sounds in every tenth of a second
// from the first on, and with the sound switched off the output stays silent. Under Xvfb; skipped
// where it is not installed. The whole bot round is measured by tools/sounds/round-audio.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

// The RMS level (0..1) of each 100 ms window of a recording.
std::vector<double> WindowLevels(const std::filesystem::path& raw) {
  std::ifstream in(raw, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t samples = bytes.size() / 2;
  constexpr size_t kWindow = 4410 * 2;  // a tenth of a second, both channels
  std::vector<double> levels;
  for (size_t start = 0; start + kWindow <= samples; start += kWindow) {
    double sum = 0;
    for (size_t i = start; i < start + kWindow; ++i) {
      const auto lo = static_cast<unsigned char>(bytes[2 * i]);
      const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
      const double v = static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0;
      sum += v * v;
    }
    levels.push_back(std::sqrt(sum / kWindow));
  }
  return levels;
}

TEST(DiskAudioRunTest, AWindowedRunIsHeardAndSoundOffIsSilent) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  cw::test::TempDir dir;
  const std::string data = (dir / "data").string();
  const auto raw = dir / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);  // the child inherits both
  setenv("SDL_DISKAUDIOFILE", raw.string().c_str(), 1);
  // 60 frames: the start panel comes up with its tune in the fourth; some 3 s under Xvfb.
  const std::string args = "--frames 60 --data-dir " + data;

  const cw::test::ProgramOutput loud = cw::test::RunOnXvfb("charmwalk", args);
  unsetenv("SDL_AUDIODRIVER");
  if (loud.text.find("Window:") == std::string::npos) GTEST_SKIP() << "no window under Xvfb here: " << loud.text;
  ASSERT_NE(loud.text.find("Audio: disk 44100 Hz"), std::string::npos) << loud.text;
  const std::vector<double> on = WindowLevels(raw);
  ASSERT_GE(on.size(), 10u) << "a second of play at least";
  // Silent only while the game starts up (the output opens before the first scene loads).
  size_t first = 0;
  while (first < on.size() && on[first] < 0.005) ++first;  // about -46 dBFS
  // The device opens at start-up, in real time: on a loaded machine the tune may take a few seconds.
  EXPECT_LT(first, on.size()) << "the tune is heard";
  int sounding = 0;
  for (size_t i = first; i < on.size(); ++i) sounding += on[i] > 0.005;
  EXPECT_GE(sounding, static_cast<int>(on.size() - first) - 1) << "every window from the first sound on";

  ASSERT_EQ(cw::test::RunProgram("charmwalk", "prefs set newsound 1 --data-dir " + data).code, 0);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  const cw::test::ProgramOutput quiet = cw::test::RunOnXvfb("charmwalk", args);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_NE(quiet.text.find("Audio: disk 44100 Hz"), std::string::npos) << quiet.text;
  const std::vector<double> off = WindowLevels(raw);
  ASSERT_GE(off.size(), 10u);
  for (size_t i = 0; i < off.size(); ++i) EXPECT_LT(off[i], 1e-4) << "window " << i;
}

}  // namespace
