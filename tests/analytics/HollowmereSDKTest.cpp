// The publisher's level events reach the Facebook and GameAnalytics stand-ins.
#include "analytics/HollowmereSDK.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"
#include "util/JsonHelper.h"

namespace cw {
namespace {

class HollowmereSDKTest : public ::testing::Test {
 protected:
  HollowmereSDKTest() {
    engine::Settings::Set("facebookAppId", "test-fb-app");
    engine::Settings::Set("gameAnalyticsGameKey", "test-game-key");
    engine::Settings::Set("gameAnalyticsSecretKey", "test-secret-key");
  }
  test::TestEngine engine_;
};

TEST_F(HollowmereSDKTest, LevelCompleteGoesToGameAnalyticsThenFacebookWithTheLevel) {
  HollowmereSDK::OnGameStart();
  HollowmereSDK::SendComplete("Level3", 120);
  // No frame is stepped between sending and reading, so the lines must be on disk by the time
  // SendComplete returns.
  auto fb = cw::test::ReadJsonLines(engine_.dataDir() / "events" / "facebook.jsonl");
  auto ga = cw::test::ReadJsonLines(engine_.dataDir() / "events" / "gameanalytics.jsonl");
  // Stops the test before back() and the index size() - 2, which would wrap around on a shorter
  // list.
  ASSERT_GE(fb.size(), 2u);
  EXPECT_EQ(fb.back()["call"], "LogAppEvent");
  EXPECT_EQ(fb.back()["logEvent"], "LevelComplete");
  EXPECT_TRUE(fb.back()["valueToSum"].is_null());
  EXPECT_EQ(fb.back()["parameters"].dump(), R"({"Level":"Level3"})");
  // The line just before the level event is the activation, so nothing else is logged to Facebook
  // between start-up and the level's end.
  EXPECT_EQ(fb[fb.size() - 2]["call"], "ActivateApp");
  ASSERT_GE(ga.size(), 2u);
  EXPECT_EQ(ga.back()["call"], "NewDesignEvent");
  EXPECT_EQ(ga.back()["eventName"], "LevelComplete");
  // Looks only for the level's name, so the layout of the custom fields may change without
  // breaking this test.
  EXPECT_NE(ga.back()["customFields"].dump().find("Level3"), std::string::npos);
  EXPECT_EQ(fb.back().dump().find("120"), std::string::npos) << "the score is not sent";
}

TEST_F(HollowmereSDKTest, EachLevelEventHasItsName) {
  HollowmereSDK::OnGameStart();
  HollowmereSDK::SendStart("Level1", 0);
  HollowmereSDK::SendFailed("Level1", 0);
  HollowmereSDK::SendReStart("Level1", 0);
  std::vector<std::string> names;
  // Start-up writes lines of its own, such as ActivateApp, which have to be filtered out before
  // the names are compared in sending order.
  for (const Json& line : cw::test::ReadJsonLines(engine_.dataDir() / "events" / "facebook.jsonl"))
    if (line["call"] == "LogAppEvent") names.push_back(line["logEvent"]);
  EXPECT_EQ(names, (std::vector<std::string>{"LevelStarted", "LevelFailed", "LevelRestart"}));
}

TEST_F(HollowmereSDKTest, WithoutAFacebookIdentityStartUpLogsAndTheGameRuns) {
  // Removes the identities the fixture stored; it must come before OnGameStart, which would
  // otherwise find them.
  engine::Settings::Clear();
  HollowmereSDK::OnGameStart();
  EXPECT_TRUE(engine_.log().Has(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
  HollowmereSDK::SendComplete("Level1", 0);  // dropped, not a crash
}

}  // namespace
}  // namespace cw
