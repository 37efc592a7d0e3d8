// The game in a window takes the sound output, and --mute keeps it silent: run under Xvfb with
// SDL's dummy audio driver standing in for sound hardware. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TestEngine.h"

namespace engine {
namespace {

TEST(MuteRunTest, AWindowedRunOpensTheOutputAndMuteKeepsItSilent) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  cw::test::TempDir dir;
  const std::string run = "xvfb-run -a -s '-screen 0 640x1024x24' env SDL_AUDIODRIVER=dummy " CHARMWALK_BIN_DIR
                          "/charmwalk --frames 3 --data-dir " + (dir / "data").string();
  auto shell = [](const std::string& command) {
    std::string text;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
  };
  const std::string loud = shell(run);
  if (loud.find("Window:") == std::string::npos) GTEST_SKIP() << "no window under Xvfb here: " << loud;
  EXPECT_NE(loud.find("Audio: dummy 44100 Hz"), std::string::npos) << loud;
  const std::string muted = shell(run + " --mute");
  EXPECT_NE(muted.find("Window:"), std::string::npos) << muted;
  EXPECT_EQ(muted.find("Audio:"), std::string::npos) << muted;
}

}  // namespace
}  // namespace engine
