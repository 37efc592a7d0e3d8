// A designer's track file played in the game: built in memory into a package of its own (the
// game's linked, the track the one level), rebuilt when the file changes, and the command line
// of `charmwalk --track` as a designer runs it, headless and watching in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/TrackPlay.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using cw::TrackPlay;

const std::string kGood = "theme sunset\nhearts 3\nfinish 120\nrow x1 x2 x3\ngate 25 +5 -2\nman 50 left\nman 70 right\n";

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlayingATrack, BuildsTheTrackAsTheOneLevelOfALinkedPackageAndRemovesItAtTheEnd) {
  cw::test::TempDir temp;
  const fs::path track = temp / "Meadowy.track";
  Write(track, kGood);
  fs::path package, data;
  {
    TrackPlay play;
    std::string error;
    ASSERT_TRUE(play.Open(track, CHARMWALK_PACKAGE_DIR, error)) << error;
    EXPECT_EQ(play.packageDir(), fs::path(CHARMWALK_PACKAGE_DIR)) << "the game's own until a build succeeds";
    ASSERT_TRUE(play.Build()) << play.messages();
    package = play.packageDir();
    data = play.dataDir();
    EXPECT_NE(package, fs::path(CHARMWALK_PACKAGE_DIR));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(package / "Scenes/BuildList.json"))["scenes"],
              nlohmann::json::array({"Start", "Meadowy"}));
    // The package's files are linked, not copied: its theme's materials are already there.
    EXPECT_TRUE(fs::is_symlink(package / "Resources"));
    EXPECT_TRUE(fs::is_regular_file(package / "Scenes/Meadowy.json"));
    EXPECT_TRUE(fs::is_directory(data));

    // The level plays to its end as any level does.
    cw::AppDesc desc;
    desc.packageDir = package;
    desc.dataDir = data;
    desc.level = TrackPlay::kLevelIndex;
    desc.autoplay = true;
    cw::App app(desc);
    ASSERT_TRUE(app.started());
    ASSERT_EQ(app.RunHeadless(-1), 0);
    ASSERT_TRUE(app.outcome());
    EXPECT_EQ(app.outcome()->scene, "Meadowy");
    EXPECT_TRUE(app.outcome()->won);
  }
  EXPECT_FALSE(fs::exists(package));
  EXPECT_FALSE(fs::exists(data));
  EXPECT_TRUE(fs::is_regular_file(fs::path(CHARMWALK_PACKAGE_DIR) / "Scenes/BuildList.json"));
}

// A package whose materials of the theme are not the ones the build makes (an older build, a theme
// no shipped level uses): the built ones are written into a copy of its resources, never into it.
TEST(PlayingATrack, MaterialsThePackageLacksGoIntoItsOwnResources) {
  cw::test::TempDir temp;
  const fs::path game = temp / "package";
  fs::copy(CHARMWALK_PACKAGE_DIR, game, fs::copy_options::recursive);
  const fs::path top = "Resources/Themes/sunset/Top.mat";
  Write(game / top, "{}");
  const fs::path track = temp / "Sunny.track";
  Write(track, kGood);
  TrackPlay play;
  std::string error;
  ASSERT_TRUE(play.Open(track, game, error)) << error;
  ASSERT_TRUE(play.Build()) << play.messages();
  EXPECT_FALSE(fs::is_symlink(play.packageDir() / "Resources"));
  EXPECT_EQ(ReadAll(play.packageDir() / top), ReadAll(fs::path(CHARMWALK_PACKAGE_DIR) / top));
  EXPECT_EQ(ReadAll(game / top), "{}");
}

TEST(PlayingATrack, ASavedChangeIsBuiltAgainAndAFaultySaveKeepsItsMessagesUntilMended) {
  cw::test::TempDir temp;
  const fs::path track = temp / "Edited.track";
  Write(track, kGood);
  TrackPlay play;
  std::string error;
  ASSERT_TRUE(play.Open(track, CHARMWALK_PACKAGE_DIR, error)) << error;
  ASSERT_TRUE(play.Build());
  const fs::path scene = play.packageDir() / "Scenes/Edited.json";
  const std::string first = ReadAll(scene);

  struct Step {
    const char* what;
    std::function<void()> edit;
    TrackPlay::Change change;
    const char* says;  // in messages(), when the build failed
  };
  const std::string bad = kGood + "gate 90 /0 +3\n";
  const Step steps[] = {
      {"nothing changed", [] {}, TrackPlay::Change::None, ""},
      {"a good edit", [&] { Write(track, kGood + "gate 90 x2 -1\n"); }, TrackPlay::Change::Built, ""},
      {"saved again, the same", [&] { Write(track, kGood + "gate 90 x2 -1\n"); }, TrackPlay::Change::None, ""},
      {"a faulty edit", [&] { Write(track, bad); }, TrackPlay::Change::Failed, "Edited.track:8: gate 90 /0 +3: a divide gate of 0\n"},
      {"still faulty", [] {}, TrackPlay::Change::None, "a divide gate of 0"},
      {"gone for a moment", [&] { fs::remove(track); }, TrackPlay::Change::None, "a divide gate of 0"},
      {"gone for good", [] {}, TrackPlay::Change::Failed, "Edited.track: not a file"},
      {"back, mended", [&] { Write(track, kGood); }, TrackPlay::Change::Built, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    EXPECT_EQ(play.Poll(), step.change);
    EXPECT_NE(play.messages().find(step.says), std::string::npos) << play.messages();
    if (step.change == TrackPlay::Change::Built) EXPECT_TRUE(play.messages().empty());
  }
  EXPECT_EQ(ReadAll(scene), first) << "the mended file builds what it built at first";
}

TEST(PlayingATrack, ATrackWithFaultsAtFirstLeavesTheGamesPackageAndSaysWhy) {
  cw::test::TempDir temp;
  const fs::path track = temp / "Start.track";  // the start-up scene's name is no level's
  Write(track, kGood);
  TrackPlay play;
  std::string error;
  ASSERT_TRUE(play.Open(track, CHARMWALK_PACKAGE_DIR, error)) << error;
  EXPECT_FALSE(play.Build());
  EXPECT_FALSE(play.built());
  EXPECT_NE(play.messages().find("Start.track"), std::string::npos) << play.messages();
  EXPECT_EQ(play.packageDir(), fs::path(CHARMWALK_PACKAGE_DIR));

  TrackPlay nowhere;
  EXPECT_FALSE(nowhere.Open(track, temp / "no-package", error));
  EXPECT_NE(error.find("BuildList.json"), std::string::npos) << error;
}

// The command line, as a designer types it; the temporary folders go to a TMPDIR of the test's.
class TrackCommand : public ::testing::Test {
 protected:
  cw::test::ProgramOutput Run(const std::string& args) {
    return cw::test::RunShell("TMPDIR='" + tmp_.string() + "' '" CHARMWALK_BIN_DIR "/charmwalk' " + args + " 2>&1");
  }
  bool TempLeftEmpty() const { return fs::is_empty(tmp_); }
  cw::test::TempDir temp_;
  fs::path tmp_ = [this] {
    fs::create_directories(temp_ / "tmp");
    return temp_ / "tmp";
  }();
};

TEST_F(TrackCommand, PlaysTheTrackHeadlessToAResultLineAndLeavesNothingBehind) {
  const fs::path track = temp_ / "Mine.track";
  Write(track, kGood);
  const auto run = Run("--track '" + track.string() + "' --headless --autoplay --seed 3");
  ASSERT_EQ(run.code, 0) << run.text;
  EXPECT_NE(run.text.find("result {\"scene\":\"Mine\",\"index\":1,\"outcome\":\"win\""), std::string::npos) << run.text;
  EXPECT_EQ(run.text.find("[error]"), std::string::npos) << run.text;
  EXPECT_TRUE(TempLeftEmpty());
  // The same seed and track play the same round (the services' log lines come in their own order).
  auto round = [](const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("result ") || line.starts_with("headless: ") || line.starts_with("[info] Autoplay: ")) out += line + "\n";
    return out;
  };
  EXPECT_EQ(round(Run("--track '" + track.string() + "' --headless --autoplay --seed 3").text), round(run.text));
}

// Stopped by a signal in the middle of a long run, the game still takes its temporary folders away.
TEST_F(TrackCommand, AHeadlessRunStoppedByASignalLeavesNothingBehind) {
  const fs::path track = temp_ / "Long.track";
  const fs::path log = temp_ / "log.txt";
  Write(track, kGood);
  const std::string script = R"sh(
"$3/charmwalk" --track "$2" --headless --autoplay --levels 10000 > "$1" 2>&1 &
pid=$!
for i in $(seq 600); do grep -q "Autoplay: at" "$1" && break; sleep 0.1; done
kill -TERM $pid
wait $pid
echo "exit $?"
)sh";
  Write(temp_ / "stop.sh", script);
  const auto run = cw::test::RunShell("TMPDIR='" + tmp_.string() + "' sh '" + (temp_ / "stop.sh").string() + "' '" +
                                      log.string() + "' '" + track.string() + "' '" CHARMWALK_BIN_DIR "'");
  EXPECT_NE(run.text.find("exit 143"), std::string::npos) << run.text << ReadAll(log);
  EXPECT_TRUE(TempLeftEmpty());
}

TEST_F(TrackCommand, RefusesWhatItCannotPlay) {
  const fs::path track = temp_ / "Bad.track";
  Write(track, "theme sunset\nfinish 120\nrow x1 x2\ngate 30 /0 +3\ngap 60 3\n");
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const std::string t = "--track '" + track.string() + "'";
  const Case cases[] = {
      {t + " --headless --autoplay", 1,
       track.string() + ":4: gate 30 /0 +3: a divide gate of 0\n" + track.string() +
           ":5: gap 60 3: a gap of 5 is too short to bridge with 3 followers\n"},
      {"--track '" + (temp_ / "None.track").string() + "' --headless", 1, "None.track: not a file"},
      {t + " --headless --package '" + (temp_ / "nowhere").string() + "'", 1, "BuildList.json: cannot be read"},
      {"--watch --headless", 2, "--watch watches the file of --track FILE"},
      {t + " --watch --headless", 2, "--watch restarts the level in a window; leave out --headless"},
      {t + " --level 2 --headless", 2, "leave out --level"},
      {"--track", 2, "--track needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = Run(c.args);
    EXPECT_EQ(run.code, c.code) << run.text;
    EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("result {\"scene\""), std::string::npos) << run.text;
  }
  EXPECT_TRUE(TempLeftEmpty());
}

// Watching in a window: a save restarts the level, a faulty one prints its messages (and shows
// them) and the game goes on, the mended one restarts it again. Each step waits for the game's
// own line, so the pace of the machine does not matter.
TEST_F(TrackCommand, WatchingRestartsTheLevelOnEachGoodSave) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "no xvfb-run";
  const fs::path track = temp_ / "Watched.track";
  const fs::path log = temp_ / "log.txt";
  Write(track, kGood);
  // Each step waits (a minute at most) until the log has the game's line for the one before.
  const std::string script = R"sh(
log="$1"; track="$2"
wait_for() { for i in $(seq 600); do [ "$(grep -c "$1" "$log")" -ge "$2" ] && return; sleep 0.1; done; }
"$3/charmwalk" --mute --track "$track" --watch > "$log" 2>&1 &
pid=$!
wait_for "Track: watching" 1
printf 'gate 90 x2 -1\n' >> "$track"
wait_for "restarted" 1
printf 'gate 100 /0 +1\n' >> "$track"
wait_for "a divide gate of 0" 1
sed -i '$d' "$track"
wait_for "restarted" 2
kill -TERM $pid
wait $pid
)sh";
  Write(temp_ / "watch.sh", script);
  const auto run = cw::test::RunShell("TMPDIR='" + tmp_.string() + "' xvfb-run -a -s '-screen 0 640x1024x24' sh '" +
                                      (temp_ / "watch.sh").string() + "' '" + log.string() + "' '" + track.string() +
                                      "' '" CHARMWALK_BIN_DIR "'");
  const std::string text = ReadAll(log);
  EXPECT_EQ(run.code, 0) << run.text << text;
  const size_t first = text.find("Track: level \"Watched\" restarted");
  const size_t fault = text.find("Watched.track:9: gate 100 /0 +1: a divide gate of 0");
  const size_t second = text.rfind("Track: level \"Watched\" restarted");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(fault, std::string::npos) << text;
  EXPECT_LT(first, fault);
  EXPECT_LT(fault, second) << text;
  EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
  EXPECT_TRUE(TempLeftEmpty());
}

}  // namespace
