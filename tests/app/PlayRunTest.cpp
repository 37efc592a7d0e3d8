// Levels played to their end from the command line, as a tester, a designer or the bot plays
// them: small fixture levels that end as the rules say (a gate that empties her hearts, a gap
// with too few followers, a stronger rival), a tap with no steering, the bot on each packaged
// level (a win with a multiplier; the bot taps on and the next level is stored), twice alike in
// one process, and the command line's refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/PlayRunFixture.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/PlayerController.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"
#include "track/NpcController.h"

namespace {

namespace fs = std::filesystem;
using cw::test::ProgramOutput;

const fs::path kSource = CHARMWALK_SOURCE_DIR;
using cw::test::Charmwalk;
using cw::test::FixturePackage;
using cw::test::kFixtureLevels;
using cw::test::Results;

std::string Script(const char* name) { return (kSource / "tests/scripts" / name).string(); }

TEST(PlayRun, FixtureLevelsEndAsTheRulesSay) {
  FixturePackage package;
  struct Case {
    int level;
    const char* script;  // none: the bot plays
    const char* outcome;
  } cases[] = {
      {1, "tap.txt", "loss"},          // -5 from 2 hearts
      {1, "steer-left.txt", "win"},    // beside the gate, to the finish
      {1, nullptr, "win"},             // the bot passes beside the gate
      {2, "tap.txt", "loss"},          // a gap that needs a follower she has not got: she falls
      {2, nullptr, "loss"},            // nothing to win here, for anybody
      {3, "tap.txt", "loss"},          // 2 hearts against the queen's 10
      {4, "tap.txt", "loss"},          // straight on: between the gates, by the man, down the gap
      {4, "steer-left.txt", "loss"},   // into the -5 gate
      {4, nullptr, "win"},             // +3, the man, across on him, the finish
      {5, "tap.txt", "loss"},          // off the road's end: the fall ends the level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kFixtureLevels[c.level - 1]) + (c.script ? std::string(" with ") + c.script : " by the bot"));
    cw::test::TempDir data;
    const ProgramOutput run = Charmwalk("--headless --package " + package.path() + " --level " + std::to_string(c.level) +
                                        (c.script ? " --frames 6000 --script " + Script(c.script) : " --autoplay") +
                                        " --data-dir " + data.path().string());
    ASSERT_EQ(run.code, 0) << run.text;
    const auto results = Results(run.text);
    ASSERT_EQ(results.size(), 1u) << run.text;
    const nlohmann::json& r = results[0];
    EXPECT_EQ(r["scene"], kFixtureLevels[c.level - 1]);
    EXPECT_EQ(r["index"], c.level);
    EXPECT_EQ(r["outcome"], c.outcome) << run.text;
    if (r["outcome"] == "win") {
      EXPECT_GT(r["score"].get<int>(), 0);
      EXPECT_GE(r["multiplier"].get<int>(), 1);
      EXPECT_EQ(r["payout"].get<long long>(), r["score"].get<long long>() * r["multiplier"].get<long long>());
    } else {
      EXPECT_EQ(r["payout"], 0);
      EXPECT_EQ(r["multiplier"], 0);
    }
    // A scripted run stops once the end panel has opened (a win pays as its panel opens), a few
    // frames after the level ended; the bot's goes on to tap on from the end panel.
    const size_t at = run.text.find("headless: ");
    ASSERT_NE(at, std::string::npos) << run.text;
    const long long stopped = std::stoll(run.text.substr(at + 10));
    EXPECT_GT(stopped, r["frames"].get<long long>()) << run.text;
    if (c.script) {
      EXPECT_LT(stopped, r["frames"].get<long long>() + 20) << run.text;
    }
  }
}

TEST(PlayRun, InAWindowAScriptedLevelEndsWithItsResultAndTheBotCanBeShot) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "no xvfb-run";
  FixturePackage package;
  cw::test::TempDir data;
  // No frame count: the window closes by itself a little after the end.
  const ProgramOutput scripted = cw::test::RunOnXvfb(
      "charmwalk", "--mute --package " + package.path() + " --level 1 --script " + Script("tap.txt") + " --data-dir " +
                       (data.path() / "a").string());
  ASSERT_EQ(scripted.code, 0) << scripted.text;
  const auto results = Results(scripted.text);
  ASSERT_EQ(results.size(), 1u) << scripted.text;
  EXPECT_EQ(results[0]["outcome"], "loss");

  const fs::path shot = data.path() / "bot.png";
  const ProgramOutput bot = cw::test::RunOnXvfb(
      "charmwalk", "--mute --package " + package.path() + " --level 4 --autoplay --screenshot " + shot.string() +
                       " --frames 400 --data-dir " + (data.path() / "b").string());
  ASSERT_EQ(bot.code, 0) << bot.text;
  EXPECT_NE(bot.text.find("screenshot: " + shot.string() + " (540x960, 400 frames, scene \"BotCourse\")"), std::string::npos)
      << bot.text;
  EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST(PlayRun, TheBotWinsEachPackagedLevelWithAMultiplierAndTheWinIsStored) {
  struct Case {
    int level;
    const char* scene;
  } cases[] = {{1, "Level1"}, {2, "Level2"}, {12, "Level12"}};  // the build list: Start, Level1 ... Level12
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    cw::test::TempDir data;
    const ProgramOutput run =
        Charmwalk("--headless --autoplay --level " + std::to_string(c.level) + " --data-dir " + data.path().string());
    ASSERT_EQ(run.code, 0) << run.text;
    const auto results = Results(run.text);
    ASSERT_EQ(results.size(), 1u) << run.text;
    const nlohmann::json& r = results[0];
    EXPECT_EQ(r["scene"], c.scene);
    EXPECT_EQ(r["index"], c.level);
    EXPECT_EQ(r["outcome"], "win") << run.text;
    EXPECT_GE(r["multiplier"].get<int>(), 2);
    EXPECT_GT(r["payout"].get<long long>(), 0);
    EXPECT_EQ(r["payout"].get<long long>(), r["score"].get<long long>() * r["multiplier"].get<long long>());
    EXPECT_EQ(run.text.find("[error]"), std::string::npos) << run.text;

    // The bot has tapped on: the next level scene (wrapping after the last) is the one to start at.
    const ProgramOutput stored = Charmwalk("prefs get level_complete --data-dir " + data.path().string());
    EXPECT_EQ(stored.code, 0);
    EXPECT_EQ(stored.text.substr(0, 2), std::to_string(c.level % 12 + 1) + "\n") << stored.text;
  }
}

TEST(PlayRun, ATapWithNoSteeringOnLevel1EndsWithAResultLine) {
  cw::test::TempDir data;
  const ProgramOutput run = Charmwalk("--headless --frames 20000 --script " + Script("tap.txt") +
                                      " --data-dir " + data.path().string());
  ASSERT_EQ(run.code, 0) << run.text;
  const auto results = Results(run.text);
  ASSERT_EQ(results.size(), 1u) << run.text;
  EXPECT_EQ(results[0]["scene"], "Level1");
}

// Where everyone stands at the end: the heroine and every character, by name, to the bit.
std::string FinalPositions() {
  std::string out;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
    if (go->GetComponent<cw::PlayerController>() || go->GetComponent<cw::NpcController>()) {
      const engine::Vector3 p = go->transform().position();
      char line[200];
      std::snprintf(line, sizeof line, "%s %a %a %a\n", go->name().c_str(), p.x, p.y, p.z);
      out += line;
    }
    for (engine::GameObject* child : go->ChildObjects()) walk(child);
  };
  for (const auto& scene : engine::Engine::Current().sceneManager().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) walk(root);
  return out;
}

TEST(PlayRun, TheBotPlaysLevel1AlikeTwiceInOneProcess) {
  std::string lines[2], positions[2];
  for (int run = 0; run < 2; ++run) {
    cw::test::TempDir data;
    cw::AppDesc desc;
    desc.packageDir = CHARMWALK_PACKAGE_DIR;
    desc.dataDir = data.path() / "data";
    desc.mute = true;
    desc.autoplay = true;
    desc.seed = 5;
    cw::App app(desc);
    ASSERT_EQ(app.RunHeadless(-1), 0);
    ASSERT_TRUE(app.outcome().has_value());
    lines[run] = cw::App::ResultLine(*app.outcome());
    positions[run] = FinalPositions();
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_NE(lines[0].find("\"outcome\":\"win\""), std::string::npos) << lines[0];
  EXPECT_EQ(positions[0], positions[1]);
  EXPECT_NE(positions[0].find("Player "), std::string::npos);
}

TEST(PlayRun, CommandLineRefusals) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --level 0", "--level 0: the build list has level scenes 1 to 12"},
      {"--headless --level 13", "--level 13: the build list has level scenes 1 to 12"},
      {"--headless --autoplay --levels 0", "--levels needs 1 or more"},
      {"--autoplay --gallery", "--autoplay plays a level"},
      {"--headless --level x", "--level needs a whole number"},
  };
  for (const Case& c : cases) {
    cw::test::TempDir data;
    const ProgramOutput run = Charmwalk(std::string(c.args) + " --data-dir " + data.path().string());
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.text;
    EXPECT_NE(run.text.find(c.says), std::string::npos) << c.args << "\n" << run.text;
    EXPECT_TRUE(Results(run.text).empty()) << c.args;
  }
}

}  // namespace
