// FileContents: the one whole-file read refuses what is not a regular file, and the one JSON
// parse refuses text nested past the depth limit, each with a reason a log line can carry.
#include "platform/resources/FileContents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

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

namespace engine {
namespace {

TEST(FileContentsTest, AFileOverItsLimitIsRefusedByItsSizeUnread) {
  cw::test::TempDir dir;
  std::ofstream(dir / "small") << "12345";
  // Sparse: it claims 3 GB and holds nothing; reading it would try to reserve all of it.
  std::ofstream(dir / "sparse").close();
  std::filesystem::resize_file(dir / "sparse", std::uintmax_t{3} << 30);
  std::string error;
  EXPECT_EQ(ReadFileContents(dir / "small", error, 5), "12345");
  EXPECT_FALSE(ReadFileContents(dir / "small", error, 4));
  EXPECT_EQ(error, "larger than 4 bytes (5 bytes)");
  EXPECT_FALSE(ReadFileContents(dir / "sparse", error));
  EXPECT_EQ(error, "larger than 16 MB (3221225472 bytes)");
}

TEST(FileContentsTest, AWriteReplacesALinkInsteadOfWritingThroughIt) {
  cw::test::TempDir dir;
  std::ofstream(dir / "precious") << "precious";
  std::filesystem::create_symlink(dir / "precious", dir / "id");
  std::string error;
  ASSERT_TRUE(WriteFileContents(dir / "id", "new\n", error)) << error;
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "id"));
  EXPECT_EQ(ReadFileContents(dir / "id", error), "new\n");
  EXPECT_EQ(ReadFileContents(dir / "precious", error), "precious");
  // A folder in its place is named as such, and nothing is left beside it.
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(WriteFileContents(dir / "folder", "x", error));
  EXPECT_EQ(error, "cannot be written: Is a directory");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
}

TEST(FileContentsTest, AWritePastAFileSizeLimitFailsAndLeavesTheOldFile) {
  cw::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteFileContents(dir / "f", "old", error));
  // What the game's main does: past the limit a write fails with EFBIG instead of a signal.
  const auto before = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteFileContents(dir / "f", std::string(4096, 'x'), error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, before);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot be written: File too large");
  EXPECT_EQ(ReadFileContents(dir / "f", error), "old");
}

}  // namespace
}  // namespace engine
