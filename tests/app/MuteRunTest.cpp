// The game in a window takes the sound output, and --mute keeps it silent: run under Xvfb with
// SDL's dummy audio driver standing in for sound hardware. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

TEST(MuteRunTest, AWindowedRunOpensTheOutputAndMuteKeepsItSilent) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  cw::test::TempDir dir;
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the child inherits it
  const std::string args = "--frames 3 --data-dir " + (dir / "data").string();
  const std::string loud = cw::test::RunOnXvfb("charmwalk", args).text;
  if (loud.find("Window:") == std::string::npos) GTEST_SKIP() << "no window under Xvfb here: " << loud;
  EXPECT_NE(loud.find("Audio: dummy 44100 Hz"), std::string::npos) << loud;
  const std::string muted = cw::test::RunOnXvfb("charmwalk", args + " --mute").text;
  EXPECT_NE(muted.find("Window:"), std::string::npos) << muted;
  EXPECT_EQ(muted.find("Audio:"), std::string::npos) << muted;
}

}  // namespace
}  // namespace engine
