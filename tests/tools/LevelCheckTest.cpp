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

// args reaches the shell unquoted, so a path with a space in it would split into two arguments.
Output LevelCheck(const std::string& args) { return cw::test::RunProgram("charmwalk-levelcheck", args); }

// The stream is a temporary that dies at the end of its statement, so the content is flushed and
// the file closed before the path is handed on to another process.
std::string Write(const cw::test::TempDir& dir, const std::string& name, const std::string& json) {
  const std::filesystem::path file = dir.path() / name;
  std::ofstream(file) << json;
  return file.string();
}

TEST(LevelCheck, EveryShippedSceneAndTemplatePasses) {
  // The levels built from the tracks ship too, beside the committed scenes.
  std::string files;
  const std::string source = CHARMWALK_SOURCE_DIR, package = CHARMWALK_PACKAGE_DIR;
  for (const std::string& folder : {source + "/assets/scenes", source + "/assets/templates", package + "/Scenes"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // BuildList.json lies beside the packaged scenes but is no scene itself. Each path gets a
      // leading space, which parts it from the one before on the command line.
      if (entry.path().extension() == ".json" && entry.path().filename() != "BuildList.json") files += " " + entry.path().string();
    }
  }
  const Output out = LevelCheck(files);
  EXPECT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(out.text.find("expected"), std::string::npos) << out.text;
  // These two lines prove that the walk found files: "Scenes/" with its capital matches the
  // package's folder, not assets/scenes, and Track/Base.json comes from the templates.
  EXPECT_NE(out.text.find("Scenes/Level1.json: ok ("), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("Track/Base.json: ok ("), std::string::npos) << out.text;
}

TEST(LevelCheck, ABrokenFileIsNamedWithItsPathAndTheOthersStillChecked) {
  cw::test::TempDir dir;
  // The JSON path counts array entries from 0, so the typo in the first child of the first object
  // is reported under /objects/0/children/0, down to the misspelt key.
  const std::string bad = Write(dir, "bad.json", R"({"name": "Bad", "objects": [{"name": "A", "children": [{"nmae": "typo"}]}]})");
  const std::string badTemplate = Write(dir, "t.json", R"({"object": {"name": "T", "components": [{"type": "NoSuchThing"}]}})");
  const std::string good = Write(dir, "good.json", R"({"name": "Good", "objects": [{"name": "A"}, {"name": "B"}]})");
  // The sound file goes last: its ok line shows that the checker went on past two broken files,
  // while the exit code still reports the failure.
  const Output out = LevelCheck(bad + " " + badTemplate + " " + good);
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find(bad + ": /objects/0/children/0/nmae: expected one of the keys of an object"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(badTemplate + ": /object/components/0/type: expected a registered component type"), std::string::npos)
      << out.text;
  EXPECT_NE(out.text.find(good + ": ok (2 objects)"), std::string::npos) << out.text;
}

TEST(LevelCheck, DeepNestingIsRefusedAsTheGameRefusesIt) {
  cw::test::TempDir dir;
  std::string tower;
  // Each turn opens an object and its children array, and the second loop closes both, so the text
  // stays well-formed. 3000 turns pass 256 whether objects alone are counted or arrays too.
  for (int i = 0; i < 3000; ++i) tower += R"({"name": "L", "children": [)";
  tower += R"({"name": "Leaf"})";
  for (int i = 0; i < 3000; ++i) tower += "]}";
  const std::string scene = Write(dir, "deep.json", R"({"name": "Deep", "objects": [)" + tower + "]}");
  const std::string templ = Write(dir, "deept.json", R"({"object": )" + tower + "}");
  const Output out = LevelCheck(scene + " " + templ);
  EXPECT_EQ(out.code, 1) << out.text;
  EXPECT_NE(out.text.find(scene + ": nested deeper than 256 levels at byte "), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(templ + ": nested deeper than 256 levels at byte "), std::string::npos) << out.text;
}

// The track fixture: a gate template placed with overrides, triggers naming objects elsewhere.
const std::string kTrack = std::string(CHARMWALK_SOURCE_DIR) + "/tests/fixtures/track";

TEST(LevelCheck, ALevelOfGatesFromOneTemplateWithOverridesPasses) {
  const std::string scene = kTrack + "/Scenes/Gates.json", gate = kTrack + "/Resources/Test/Gate.json";
  // With --package the scene's template name Test/Gate is looked up under kTrack, where it is
  // Resources/Test/Gate.json.
  const Output out = LevelCheck("--package " + kTrack + " " + scene + " " + gate);
  EXPECT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(out.text, scene + ": ok (25 objects)\n" + gate + ": ok (3 objects)\n");
}

TEST(LevelCheck, ATriggerADesignerGotWrongIsNamedWithItsPath) {
  cw::test::TempDir dir;
  // A gate of the fixture's template placed under "Track", with the given overrides.
  auto level = [](const std::string& overrides) {
    // Start comes first so that the gate is children/1, and it doubles as an object that exists
    // but carries no components, which the notacharacter.json case refers to.
    return R"({"name": "L", "objects": [{"name": "Track", "children": [{"name": "Start"},
        {"template": "Test/Gate", "name": "G", "overrides": [)" + overrides + "]}]}]}";
  };
  struct Case {
    std::string name, json, error;
  };
  // Shared by the cases built with level: objects/0 is Track, children/1 the gate, overrides/0 the
  // one override given. The last case is a template and spells its path out; its CurItem is the
  // number 3, where zero.json names the same member.
  const std::string at = ": /objects/0/children/1/overrides/0";
  for (const Case& c : {
           Case{"member.json", level(R"({"type": "ColliderEntity", "fields": {"CurItem": "乘以", "Value": 2}})"),
                at + "/fields/CurItem: expected a member of ValueChangeType by name or number (加 0, 减 1, 乘 2, 除 3), got \"乘以\""},
           Case{"number.json", level(R"({"type": "ColliderEntity", "fields": {"CurEntity": 7}})"),
                at + "/fields/CurEntity: expected a member of EntityType by name or number (爱心值 0, 男性NPC 1, 情侣型NPC 2, "
                     "女王型女性NPC 3, 断裂路面 4, 高阶路面 5, 终点线 6), got 7"},
           Case{"zero.json", level(R"({"type": "ColliderEntity", "fields": {"CurItem": "除", "Value": 0}})"),
                at + "/fields/Value: expected a Value other than 0 for a divide gate (CurItem 除)"},
           Case{"child.json", level(R"({"child": "Label", "type": "TextMesh"})"),
                at + "/child: expected a child of the instance of \"G\" (none at \"Label\")"},
           Case{"type.json", level(R"({"type": "PlayerBase"})"),
                at + "/type: expected a component that \"G\" carries (BoxCollider, ColliderEntity), got \"PlayerBase\""},
           Case{"field.json", level(R"({"type": "ColliderEntity", "fields": {"NPCTr": null}})"),
                at + "/fields/NPCTr: expected a field of ColliderEntity (no field named \"NPCTr\")"},
           Case{"nobody.json", level(R"({"type": "ColliderEntity", "fields": {"CurEntity": "男性NPC", "NpcTr": {"ref": "Track/Man"}}})"),
                at + "/fields/NpcTr: expected a reference to an object of this file (no object at \"Track/Man\")"},
           Case{"notacharacter.json", level(R"({"type": "ColliderEntity", "fields": {"CurEntity": "男性NPC", "NpcTr": {"ref": "Track/Start"}}})"),
                at + "/fields/NpcTr: expected an object that carries the referenced component"},
           Case{"template.json", R"({"object": {"name": "T", "components": [{"type": "ColliderEntity", "fields": {"CurItem": 3, "Value": 0}}]}})",
                ": /object/components/0/fields/Value: expected a Value other than 0 for a divide gate (CurItem 除)"},
       }) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(dir, c.name, c.json);
    // One run per file lets the next checks demand exactly one line of output: a second complaint
    // about the same mistake, or an ok line, would fail the case.
    const Output out = LevelCheck("--package " + kTrack + " " + file);
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.text, file + c.error + "\n");
  }
}

TEST(LevelCheck, CheckingRunsNoneOfTheGame) {
  cw::test::TempDir dir;
  // Woken, GameMain would start the game and complain that there is no "UIRoot".
  const std::string scene = Write(dir, "s.json", R"({"name": "S", "objects": [{"name": "GameMain", "components": [{"type": "GameMain"}]}]})");
  const Output out = LevelCheck(scene);
  EXPECT_EQ(out.code, 0) << out.text;
  // Equality, not a search, proves the point: a line logged by a woken component would stand
  // beside the ok line and fail this.
  EXPECT_EQ(out.text, scene + ": ok (1 object)\n");
}

TEST(LevelCheck, ArgumentsItCannotUse) {
  // 2 means the command line itself cannot be used, here for want of a file or for an unknown
  // option; 1 means a file failed, and an unreadable path counts as that.
  EXPECT_EQ(LevelCheck("").code, 2);
  EXPECT_EQ(LevelCheck("--bogus x.json").code, 2);
  const Output missing = LevelCheck("/nonexistent/level.json");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.text.find("/nonexistent/level.json: cannot be read"), std::string::npos) << missing.text;
}

}  // namespace
