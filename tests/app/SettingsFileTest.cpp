// The settings reach the running game: from --settings, from the data folder, from the
// environment; a settings file that cannot be used is named in the log and the game goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search in the caller.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Facebook stand-in records whether it had an application id: a setting that is easy to see.
std::string FacebookInit(const std::filesystem::path& dataDir) {
  const std::string all = ReadAll(dataDir / "events" / "facebook.jsonl");
  return all.substr(0, all.find('\n'));
}

// Each source carries its own id (111, 222, 333), so the id found in the log tells which source
// the game took.
TEST(SettingsFile, TheGameReadsTheNamedFileTheDataFolderOneOrTheEnvironment) {
  cw::test::TempDir dir;
  const auto named = dir / "named.json";
  std::ofstream(named) << R"({"facebookAppId": "111"})";
  auto out = cw::test::RunProgram("charmwalk", "--headless --frames 3 --data-dir " + (dir / "a").string() +
                                                   " --settings " + named.string());
  ASSERT_EQ(out.code, 0) << out.text;
  EXPECT_NE(FacebookInit(dir / "a").find(R"("appId":"111","initialized":true)"), std::string::npos);

  // The folder has to exist before the settings file is written, since ofstream does not create
  // directories.
  std::filesystem::create_directories(dir / "b");
  std::ofstream(dir / "b" / "charmwalk.settings.json") << R"({"facebookAppId": "222"})";
  out = cw::test::RunProgram("charmwalk", "--headless --frames 3 --data-dir " + (dir / "b").string());
  ASSERT_EQ(out.code, 0) << out.text;
  EXPECT_NE(FacebookInit(dir / "b").find(R"("appId":"222")"), std::string::npos);

  // The child process inherits the variable. Folder b still holds the file with 222, so finding
  // 333 also shows that the environment wins over the data folder's file.
  setenv("CHARMWALK_FACEBOOK_APP_ID", "333", 1);
  out = cw::test::RunProgram("charmwalk", "--headless --frames 3 --data-dir " + (dir / "b").string());
  // Removed before the ASSERT below can leave the test, so the variable does not reach later runs.
  unsetenv("CHARMWALK_FACEBOOK_APP_ID");
  ASSERT_EQ(out.code, 0) << out.text;
  // The whole log is searched because its first line comes from the earlier run with 222.
  const std::string lines = ReadAll(dir / "b" / "events" / "facebook.jsonl");
  EXPECT_NE(lines.find(R"("appId":"333")"), std::string::npos) << lines;
}

TEST(SettingsFile, AFileThatCannotBeUsedIsNamedAndTheGameGoesOn) {
  cw::test::TempDir dir;
  const auto broken = dir / "broken.json";
  // The object ends after a comma and is not closed, so it cannot be parsed, yet it holds a value
  // that could leak into a message.
  std::ofstream(broken) << R"({"facebookAppId": "secret-ish-value", )";
  for (const auto& file : {broken, dir / "missing.json"}) {
    const auto out = cw::test::RunProgram("charmwalk", "--headless --frames 3 --data-dir " + (dir / "data").string() +
                                                           " --settings " + file.string());
    EXPECT_EQ(out.code, 0) << out.text;
    EXPECT_NE(out.text.find("Settings: "), std::string::npos) << out.text;
    EXPECT_NE(out.text.find(file.string()), std::string::npos) << out.text;
    // The log may name the file but must not quote its contents, as settings can hold keys.
    EXPECT_EQ(out.text.find("secret-ish-value"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("headless: 3 frames"), std::string::npos) << out.text;
  }
  // An option without its value is a mistake on the command line and ends with code 2, unlike an
  // unusable file, which leaves the exit code at 0.
  const auto noValue = cw::test::RunProgram("charmwalk", "--headless --settings");
  EXPECT_EQ(noValue.code, 2) << noValue.text;
}

}  // namespace
