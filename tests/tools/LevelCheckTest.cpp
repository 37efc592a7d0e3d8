// charmwalk-levelcheck run as a level designer runs it: the shipped scenes and templates pass,
// a broken file is named with its JSON path, and checking runs none of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using Output = cw::test::ProgramOutput;

Output LevelCheck(const std::string& args) { return cw::test::RunProgram("charmwalk-levelcheck", args); }

std::string Write(const cw::test::TempDir& dir, const std::string& name, const std::string& json) {
  const std::filesystem::path file = dir.path() / name;
  std::ofstream(file) << json;
  return file.string();
}

TEST(LevelCheck, EveryShippedSceneAndTemplatePasses) {
  std::string files;
  for (const char* folder : {"/assets/scenes", "/assets/templates"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(CHARMWALK_SOURCE_DIR) + folder)) {
      if (entry.path().extension() == ".json" && entry.path().filename() != "BuildList.json") files += " " + entry.path().string();
    }
  }
  const Output out = LevelCheck(files);
  EXPECT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(out.text.find("expected"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("Level1.json: ok ("), std::string::npos) << out.text;
}

TEST(LevelCheck, ABrokenFileIsNamedWithItsPathAndTheOthersStillChecked) {
  cw::test::TempDir dir;
  const std::string bad = Write(dir, "bad.json", R"({"name": "Bad", "objects": [{"name": "A", "children": [{"nmae": "typo"}]}]})");
  const std::string badTemplate = Write(dir, "t.json", R"({"object": {"name": "T", "components": [{"type": "NoSuchThing"}]}})");
  const std::string good = Write(dir, "good.json", R"({"name": "Good", "objects": [{"name": "A"}, {"name": "B"}]})");
  const Output out = LevelCheck(bad + " " + badTemplate + " " + good);
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find(bad + ": /objects/0/children/0/nmae: expected one of the keys of an object"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(badTemplate + ": /object/components/0/type: expected a registered component type"), std::string::npos)
      << out.text;
  EXPECT_NE(out.text.find(good + ": ok (2 objects)"), std::string::npos) << out.text;
}

TEST(LevelCheck, CheckingRunsNoneOfTheGame) {
  cw::test::TempDir dir;
  // Woken, GameMain would start the game and complain that there is no "UIRoot".
  const std::string scene = Write(dir, "s.json", R"({"name": "S", "objects": [{"name": "GameMain", "components": [{"type": "GameMain"}]}]})");
  const Output out = LevelCheck(scene);
  EXPECT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(out.text, scene + ": ok (1 object)\n");
}

TEST(LevelCheck, ArgumentsItCannotUse) {
  EXPECT_EQ(LevelCheck("").code, 2);
  EXPECT_EQ(LevelCheck("--bogus x.json").code, 2);
  const Output missing = LevelCheck("/nonexistent/level.json");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.text.find("/nonexistent/level.json: cannot be read"), std::string::npos) << missing.text;
}

}  // namespace
