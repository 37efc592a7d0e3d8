// charmwalk-levels as the build runs it: a good track written with its theme's materials, a
// track with faults refused with every message and nothing written, and the command line's
// refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestEngine.h"
#include "TrackFixtures.h"

namespace {

namespace fs = std::filesystem;
using cw::test::ProgramOutput;
using cw::test::RunProgram;

const std::string kSource = CHARMWALK_SOURCE_DIR;
// The fixture's themes are meadow and dusk only. The last test of this file depends on mint being
// absent from them.
const std::string kThemes = kSource + "/tests/fixtures/tracks/themes.txt";
const std::string kBase = kSource + "/assets/templates/Track/Base.json";

class LevelsToolTest : public ::testing::Test {
 protected:
  // Writing a name again replaces the earlier text at the same path, so a path returned before
  // still names the track.
  std::string Track(const std::string& name, const std::string& text) {
    const fs::path p = dir_.path() / "tracks" / (name + ".track");
    // An output stream doesn't create folders. Without this the write would fail silently and the
    // tool would report a missing track.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Takes one path or several separated by spaces, passed on as they stand. The output folder
  // isn't made here, so the tool has to create it.
  ProgramOutput Build(const std::string& tracks) {
    return RunProgram("charmwalk-levels", "build " + tracks + " --out " + (dir_.path() / "pkg/Scenes").string() + " --themes " + kThemes +
                                              " --base " + kBase);
  }
  cw::test::TempDir dir_;
};

TEST_F(LevelsToolTest, BuildsAGoodTrackAndItsThemesMaterials) {
  const ProgramOutput out = Build(Track("Level9", "theme dusk\nfinish 60\nrow 1 2\ngate 20 +1 -1\n"));
  ASSERT_EQ(out.code, 0) << out.text;
  // A good build prints nothing, so a new progress line in the tool would break this.
  EXPECT_EQ(out.text, "");
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "pkg/Scenes/Level9.json"));
  // Materials don't go under --out but into Resources, the folder beside it: with --out pkg/Scenes
  // they land in pkg/Resources/Themes/dusk.
  for (const char* m : {"Top", "Front", "Right", "Line", "Ground", "Sand", "Grass", "Tree"})
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "pkg/Resources/Themes/dusk" / (std::string(m) + ".mat"))) << m;
}

// Level1 is a track like the others: built from the repository with no --themes or --base, it is
// the packaged level, and its scenery is the base's, not a scene of its own.
TEST_F(LevelsToolTest, TheFirstLevelBuildsFromItsTrackOnTheRepositorysThemesAndBase) {
  const fs::path out = dir_.path() / "pkg/Scenes";
  const ProgramOutput built =
      RunProgram("charmwalk-levels", "build " + kSource + "/assets/tracks/Level1.track --out " + out.string());
  ASSERT_EQ(built.code, 0) << built.text;
  const nlohmann::json scene = nlohmann::json::parse(cw::test::ReadText(out / "Level1.json"));
  const nlohmann::json shipped =
      nlohmann::json::parse(cw::test::ReadText(fs::path(CHARMWALK_PACKAGE_DIR) / "Scenes/Level1.json"));
  // Compares parsed values, so spacing and the order of keys don't count, but the order of the
  // objects in the list does. After a change to the track, the themes or the base, the package has
  // to be rebuilt before this can pass.
  EXPECT_EQ(scene, shipped);
  const nlohmann::json base = nlohmann::json::parse(cw::test::ReadText(kBase));
  // Looks at the scene's top-level objects only and gives back a copy, or a null value when the
  // name isn't there.
  auto named = [](const nlohmann::json& s, const std::string& name) {
    for (const nlohmann::json& o : s["objects"])
      if (o.value("name", "") == name) return o;
    return nlohmann::json();
  };
  for (const char* name : {"Directional Light", "Render Settings"}) EXPECT_EQ(named(scene, name), named(base, name)) << name;
  // The islands are the base's, in the theme's materials.
  std::string environment = named(base, "Environment").dump();
  // Rewrites the base's text as the builder should. The match begins at the opening quote, so at +
  // 1 skips it and the 10 characters of "Materials/" are replaced: "Materials/Sand" becomes
  // "Themes/meadow/Sand". The closing quote in the search keeps longer names out, and the loop
  // ends because a replaced name no longer matches.
  for (const std::string m : {"Ground", "Sand", "Grass", "Tree"})
    for (size_t at = 0; (at = environment.find("\"Materials/" + m + "\"", at)) != std::string::npos;)
      environment.replace(at + 1, 10, "Themes/meadow/");
  EXPECT_EQ(named(scene, "Environment").dump(), environment);
  EXPECT_FALSE(fs::exists(kSource + "/assets/scenes/Level1.json"));
}

TEST_F(LevelsToolTest, ATrackWithFaultsBuildsNothingAndNamesThemAll) {
  const std::string good = Track("Level4", "theme meadow\nfinish 60\nrow 1\n");
  // Level5 was built once; now it has faults.
  const std::string bad = Track("Level5", "theme meadow\nfinish 60\nrow 1\n");
  // The first build has to succeed, or the missing scene at the end would prove nothing about
  // removing an old one.
  ASSERT_EQ(Build(bad).code, 0);
  ASSERT_TRUE(fs::exists(dir_.path() / "pkg/Scenes/Level5.json"));
  Track("Level5", "theme meadow\nfinish 60\nrow 1\ngate 30 /0 +3\ngap 40 3\n");
  // The faulty track is given first, so the good one is built only if the tool carries on after a
  // failure. The exit code is still 1 for the whole run.
  const ProgramOutput out = Build(bad + " " + good);
  EXPECT_EQ(out.code, 1);
  EXPECT_EQ(out.text, bad + ":4: gate 30 /0 +3: a divide gate of 0\n" + bad +
                          ":5: gap 40 3: a gap of 5 is too short to bridge with 3 followers\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "pkg/Scenes/Level5.json"));  // not even the earlier one
  EXPECT_TRUE(fs::exists(dir_.path() / "pkg/Scenes/Level4.json"));  // the good one still is
}

TEST_F(LevelsToolTest, RefusesABadCommandLine) {
  // Held apart because it appears twice: inside the full usage and alone after a mistake in the
  // build command.
  const std::string kBuild = "build TRACK... [--out DIR] [--package DIR] [--themes FILE] [--base SCENE] [--resources DIR]";
  const std::string kUsage =
      "  charmwalk-levels " + kBuild + "\n"
      "  charmwalk-levels check [--package DIR] [--jobs N] [--themes FILE] [--base SCENE] [--verbose] "
      "[TRACK|LEVEL|SCENE.json...]\n"
      "  charmwalk-levels map TRACK OUT.png [--package DIR] [--themes FILE] [--font FILE]\n"
      "  charmwalk-levels help | --help | COMMAND --help\n";
  // The texts are compared whole. An unknown command gets the full usage, a mistake in build's
  // arguments gets build's line only, and a missing file gets no usage at all. In the row with
  // missing themes x.track doesn't exist either, yet only the themes are reported.
  struct Case {
    std::string args;
    std::string text;
  } cases[] = {
      {"", "usage:\n" + kUsage},
      {"bulid x.track", "charmwalk-levels: unknown command \"bulid\"\nusage:\n" + kUsage},
      {"build", "charmwalk-levels build: no track given\nusage: charmwalk-levels " + kBuild + "\n"},
      {"build x.track --out", "charmwalk-levels build: --out needs a value or is unknown\nusage: charmwalk-levels " + kBuild + "\n"},
      {"build x.track --fast", "charmwalk-levels build: --fast needs a value or is unknown\nusage: charmwalk-levels " + kBuild + "\n"},
      {"build x.track --themes /nonexistent/themes.txt", "/nonexistent/themes.txt: not a file\n"},
      {"build /nonexistent/x.track --themes " + kThemes + " --base " + kBase, "/nonexistent/x.track: not a file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramOutput out = RunProgram("charmwalk-levels", c.args);
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.text, c.text);
  }
}

// Help that was asked for exits 0, while the same tool run with no arguments prints its usage and
// exits 1.
TEST_F(LevelsToolTest, HelpListsEveryCommandAndEachCommandItsUsage) {
  struct Case {
    std::string args;
    std::vector<std::string> says;
  } cases[] = {
      {"--help", {"charmwalk-levels build TRACK...", "charmwalk-levels check [--package DIR]", "charmwalk-levels map TRACK OUT.png"}},
      {"help", {"charmwalk-levels build TRACK...", "charmwalk-levels check [--package DIR]", "charmwalk-levels map TRACK OUT.png"}},
      {"build --help", {"usage: charmwalk-levels build TRACK... [--out DIR] [--package DIR]"}},
      {"check --help", {"usage: charmwalk-levels check [--package DIR]"}},
      {"map x.track --help", {"usage: charmwalk-levels map TRACK OUT.png [--package DIR]"}},
  };
  // In the map row the track doesn't exist and no picture is named, so passing means --help is
  // acted on before the other arguments are checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramOutput out = RunProgram("charmwalk-levels", c.args);
    EXPECT_EQ(out.code, 0) << out.text;
    for (const std::string& line : c.says) EXPECT_NE(out.text.find(line), std::string::npos) << out.text;
  }
  EXPECT_FALSE(fs::exists("x.track"));
}

// A track anywhere builds on the package's own themes and base scene, beside the tool or named.
TEST_F(LevelsToolTest, ATrackAnywhereBuildsOnThePackagesThemesAndBase) {
  const std::string track = Track("Anywhere", "theme mint\nfinish 60\nrow 1 2\ngate 20 +1 -1\n");
  const std::string out = (dir_.path() / "pkg/Scenes").string();
  // With no --package, --themes or --base, the tool has to find the package by itself. The mint
  // theme shows which themes it found, as the fixture has none of that name.
  const ProgramOutput beside = RunProgram("charmwalk-levels", "build " + track + " --out " + out);
  ASSERT_EQ(beside.code, 0) << beside.text;
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "pkg/Scenes/Anywhere.json"));
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "pkg/Resources/Themes/mint/Top.mat"));
  // Writes over the output of the run before, so only the exit code tells the two apart.
  const ProgramOutput named =
      RunProgram("charmwalk-levels", "build " + track + " --out " + out + " --package " + std::string(CHARMWALK_PACKAGE_DIR));
  EXPECT_EQ(named.code, 0) << named.text;

  // This folder is never created. The run below stops at the themes, looked for in the package's
  // Tracks folder, and says nothing of the base scene.
  const std::string nowhere = (dir_.path() / "nowhere").string();
  const ProgramOutput none = RunProgram("charmwalk-levels", "build " + track + " --out " + out + " --package " + nowhere);
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.text, nowhere + "/Tracks/themes.txt: not a file\n");
  // --themes and --base still override the package's: the fixture's themes have no mint.
  const ProgramOutput fixture = RunProgram("charmwalk-levels", "build " + track + " --out " + out + " --package " + nowhere +
                                                                  " --themes " + kThemes + " --base " + kBase);
  EXPECT_EQ(fixture.code, 1);
  EXPECT_EQ(fixture.text, track + ":1: theme mint: unknown theme \"mint\" (the themes: meadow, dusk)\n");
}

}  // namespace
