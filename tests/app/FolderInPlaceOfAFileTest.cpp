// A folder where the game or the level checker expects a file: each names the path and says it
// is a folder, and goes on or stops as it does for a file it cannot read; none aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::test::RunProgram;

TEST(FolderInPlaceOfAFile, EachIsNamedAndRefused) {
  cw::test::TempDir dir;
  const auto folder = dir / "a-folder.json";
  std::filesystem::create_directories(folder);
  const std::string data = " --data-dir " + (dir / "data").string();
  const struct {
    const char* program;
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"charmwalk", "--headless --frames 3 --settings " + folder.string() + data, 0,
       "Settings: " + folder.string() + ": a folder, not a file"},
      {"charmwalk", "--headless --frames 3 --script " + folder.string() + data, 2,
       folder.string() + ": a folder, not a file"},
      {"charmwalk-levelcheck", folder.string(), 1, folder.string() + ": a folder, not a file"},
  };
  for (const auto& c : cases) {
    const auto out = RunProgram(c.program, c.args);
    EXPECT_EQ(out.code, c.code) << c.args << "\n" << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << c.args << "\n" << out.text;
  }
}

TEST(FolderInPlaceOfAFile, ADeviceIdFolderIsReportedAtEveryStart) {
  cw::test::TempDir dir;
  std::filesystem::create_directories(dir / "data" / "device-id");
  for (int run = 0; run < 2; ++run) {
    const auto out = RunProgram("charmwalk", "--headless --frames 3 --data-dir " + (dir / "data").string());
    EXPECT_EQ(out.code, 0) << out.text;
    EXPECT_NE(out.text.find((dir / "data" / "device-id").string() + ": a folder, not a file; the device id is not kept"),
              std::string::npos)
        << out.text;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "device-id"));
}

}  // namespace
