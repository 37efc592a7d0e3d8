// What a level reports: the game's own level events and the publisher's level events, each
// with the active scene's name, once per level end.
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/HollowmereSDK.h"
#include "analytics/RecordingSink.h"
#include "core/data/GameData.h"
#include "core/level/LevelFlowFixture.h"
#include "core/level/LevelManager.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"
#include "util/JsonHelper.h"

namespace cw {
namespace {

using engine::GameObject;

class LevelManagerAnalyticsTest : public test::LevelFlowFixture {
 protected:
  LevelManagerAnalyticsTest() : LevelFlowFixture(R"({"name": "Level1", "objects": []})", R"({"name": "Level2", "objects": []})") {}
  // The Facebook app events so far, as "name Level".
  std::vector<std::string> FacebookEvents() {
    std::vector<std::string> out;
    for (const Json& j : test::ReadJsonLines(engine->dataDir() / "events" / "facebook.jsonl")) {
      if (j["call"] == "LogAppEvent") out.push_back(j["logEvent"].get<std::string>() + " " + j["parameters"]["Level"].get<std::string>());
    }
    return out;
  }
};

TEST_F(LevelManagerAnalyticsTest, StartWinAndMovingOnAreReported) {
  manager->StartLevel();
  manager->OpenWinPanel(3);
  manager->OpenWinPanel(3);  // a level ends once
  manager->GoNextLevel(nullptr);
  engine->Step(3);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"level_start", "level_victor"}));
  EXPECT_EQ(FacebookEvents(), (std::vector<std::string>{"LevelStarted Level1", "LevelComplete Level1", "LevelStarted Level2"}));
}

TEST_F(LevelManagerAnalyticsTest, LossAndRestartAreReportedWithTheReplacedLevel) {
  manager->StartLevel();
  manager->OpenLosePanel();
  manager->OnReset();
  engine->Step(3);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"level_start", "level_fail", "level_resurgence"}));
  EXPECT_EQ(FacebookEvents(), (std::vector<std::string>{"LevelStarted Level1", "LevelFailed Level1", "LevelRestart Level1"}));
}

}  // namespace
}  // namespace cw
