// The layers of src/: the table in docs/architecture.md, and every include of the tree held to it.
#include "architecture/LayerCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestEngine.h"

namespace cw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Parent folders are created first because ofstream does not make them.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

const std::filesystem::path kSource = CHARMWALK_SOURCE_DIR;

// Runs on the real tree, so a new folder under src/ needs a row, in its own name or a parent's,
// before its files pass.
TEST(LayerCheckTest, EveryIncludeUnderSrcIsAnEdgeOfTheArchitectureTable) {
  std::string error;
  const auto check = LayerCheck::FromDoc(kSource / "docs" / "architecture.md", error);
  ASSERT_TRUE(check) << error;
  const auto problems = check->Check(kSource / "src");
  EXPECT_THAT(problems, IsEmpty()) << "includes the layer table of docs/architecture.md does not allow:\n" << Join(problems);
}

// Pins a few rows of the table itself. The test above would accept a bad include once the doc
// allowed it; this one fails when these rows are loosened.
TEST(LayerCheckTest, TheEngineAndTheHelpersStayAtTheBottom) {
  std::string error;
  const auto check = LayerCheck::FromDoc(kSource / "docs" / "architecture.md", error);
  ASSERT_TRUE(check) << error;
  const auto& allowed = check->allowed();
  // Asserted before the lookup because at() throws on a missing key.
  ASSERT_TRUE(allowed.count("platform"));
  EXPECT_THAT(allowed.at("platform"), IsEmpty());
  ASSERT_TRUE(allowed.count("util"));
  EXPECT_THAT(allowed.at("util"), ElementsAre("platform"));
  ASSERT_TRUE(allowed.count("core/events"));
  EXPECT_THAT(allowed.at("core/events"), ElementsAre("platform"));
  for (const auto& [folder, to] : allowed) {
    if (folder != "app") EXPECT_FALSE(to.count("app")) << folder << " may not include the app";
  }
}

// A small tree with one row per kind of mistake.
TEST(LayerCheckTest, ABadEdgeIsReportedWithItsFileLineAndEdge) {
  TempDir dir;
  const std::string doc = R"(# Fixture

### Allowed includes

| folder | may include | why |
|---|---|---|
| `platform` | — | the engine |
| `util` | `platform` | helpers |
| `core` | `core`, `util`, `platform` | the folder's register function |
| `core/events` | `platform` | the bottom of the game |
| `core/startup` | `core/events`, `util`, `platform` | builds the managers |

Text after the table.
)";
  // The first line is an angle include and is ignored, the second stays within `platform`, as a/
  // and b/ have no rows of their own, and the third is the one reported.
  Write(dir / "src/platform/a/A.h", "#include <vector>\n#include \"platform/b/B.h\"\n#include \"util/U.h\"\n");
  Write(dir / "src/platform/b/B.h", "// #include \"core/events/E.h\" in a comment is no include\n");
  Write(dir / "src/util/U.h", "#include \"platform/a/A.h\"\n");
  // Nothing is reported here: the file belongs to `core`, and `core` on the right of its row
  // covers both subfolders.
  Write(dir / "src/core/CoreThings.cpp", "#include \"core/startup/S.h\"\n#include \"core/events/E.h\"\n");
  Write(dir / "src/core/events/E.h", "#include \"platform/a/A.h\"\n  #  include \"core/startup/S.h\"\n");
  Write(dir / "src/core/startup/S.h", "#include \"core/events/E.h\"\n#include \"core/CoreThings.h\"\n#include \"elsewhere/X.h\"\n");
  // Without a row for `ads` the file is reported once and its includes are not looked at, even
  // though this one points to `platform`.
  Write(dir / "src/ads/Ad.h", "#include \"platform/a/A.h\"\n");
  std::string error;
  const auto check = LayerCheck::FromMarkdown(doc, error);
  ASSERT_TRUE(check) << error;
  // ElementsAre fixes both the number and the order of the reports, which follow the sorted file
  // paths, so ads comes first and platform last.
  EXPECT_THAT(check->Check(dir / "src"),
              ElementsAre("src/ads/Ad.h: its folder has no row in the table",
                          "src/core/events/E.h:2: core/events -> core/startup (#include \"core/startup/S.h\")",
                          "src/core/startup/S.h:2: core/startup -> core (#include \"core/CoreThings.h\")",
                          "src/core/startup/S.h:3: core/startup -> ? (#include \"elsewhere/X.h\" is in no folder of the table)",
                          "src/platform/a/A.h:3: platform -> util (#include \"util/U.h\")"));
}

TEST(LayerCheckTest, AMalformedTableIsRefusedRatherThanReadAsAllowingEverything) {
  const std::string head = "### Allowed includes\n\n| folder | may include |\n|---|---|\n";
  struct Case {
    std::string doc;
    std::string error;
  };
  // In the second case the search for a table ends at the next heading. The misspelled `platfrom`
  // has the form of a folder name and fails only after all rows are read, whereas `Platform!`
  // fails on its own row.
  const Case cases[] = {
      {"# Layers\n\nno table here\n", "no \"### Allowed includes\" section"},
      {"### Allowed includes\n\nprose only\n\n## Next\n", "no table under"},
      {head, "has no rows"},
      {head + "| platform | — |\n", "line 5: expected | `folder` |"},
      {head + "| `util` | platform |\n", "line 5: the second column lists folders in backticks"},
      {head + "| `util` | `platform` |\n| `platform` | — |\n| `util` | — |\n", "line 7: `util` has a second row"},
      {head + "| `util` | `platfrom` |\n| `platform` | — |\n", "line 5: `platfrom` has no row of its own"},
      {head + "| `util` | `Platform!` |\n", "line 5: `Platform!` is not a folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    // Declared afresh for each case, so a message left by one cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(LayerCheck::FromMarkdown(c.doc, error));
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace cw::test
