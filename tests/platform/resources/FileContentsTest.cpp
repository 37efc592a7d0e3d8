// FileContents: the one whole-file read refuses what is not a regular file, and the one JSON
// parse refuses text nested past the depth limit, each with a reason a log line can carry.
#include "platform/resources/FileContents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(FileContentsTest, OnlyRegularFilesAreRead) {
  cw::test::TempDir dir;
  std::ofstream(dir / "file.json") << "{\"a\": 1}";
  std::filesystem::create_directory(dir / "folder.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "file.json", dir / "link.json");
  const struct {
    const char* name;
    const char* reason;  // empty when read
  } cases[] = {
      {"file.json", ""},
      {"link.json", ""},
      {"folder.json", "a folder, not a file"},
      {"fifo.json", "not a regular file"},
      {"missing.json", "cannot be read: No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto text = ReadFileContents(dir / c.name, error);
    EXPECT_EQ(text.has_value(), *c.reason == 0) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
    if (text) EXPECT_EQ(*text, "{\"a\": 1}");
  }
}

TEST(FileContentsTest, JsonDeeperThanTheLimitIsRefused) {
  const struct {
    std::string text;
    const char* error;  // empty when parsed
  } cases[] = {
      {Nested(kMaxJsonDepth), ""},
      {"{\"a\":" + Nested(kMaxJsonDepth - 1) + "}", ""},
      {Nested(kMaxJsonDepth + 1), "nested deeper than 256 levels at byte 256"},
      {"{\"a\":" + Nested(12000) + "}", "nested deeper than 256 levels at byte 260"},
      // Brackets inside strings, escaped quotes included, are text, not nesting.
      {"[\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"]", ""},
      {"{\"a\": [1, 2", "not valid JSON: "},
      {"", "not valid JSON: "},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto doc = ParseJson(c.text, error);
    EXPECT_EQ(doc.has_value(), *c.error == 0) << c.text.substr(0, 40);
    EXPECT_THAT(error, HasSubstr(c.error)) << c.text.substr(0, 40);
    if (*c.error) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(FileContentsTest, JsonFileErrorsSayWhy) {
  cw::test::TempDir dir;
  std::filesystem::create_directory(dir / "clip.anim");
  std::ofstream(dir / "deep.json") << Nested(3000);
  std::string error;
  EXPECT_FALSE(ReadJsonFile(dir / "clip.anim", error));
  EXPECT_EQ(error, "a folder, not a file");
  EXPECT_FALSE(ReadJsonFile(dir / "deep.json", error));
  EXPECT_EQ(error, "nested deeper than 256 levels at byte 256");
}

}  // namespace
}  // namespace engine
