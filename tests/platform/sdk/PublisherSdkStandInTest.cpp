// The Facebook and GameAnalytics stand-ins: what each call leaves in the event logs, and what
// happens without the settings they need.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/settings/Settings.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Drives the Facebook and GameAnalytics calls against an engine with a data folder, then reads
// back the JSON-lines logs they leave under events/. Each test that needs a setting puts it in
// place before the init call, because the outcome of that call decides whether later events are
// recorded. The fixture owns the engine, and gtest builds a new fixture for each test. The last
// test stands apart from the fixture because it needs an engine without a data folder.
class PublisherSdkStandInTest : public ::testing::Test {
 protected:
  std::filesystem::path Log(const char* name) { return te_.dataDir() / "events" / (std::string(name) + ".jsonl"); }
  cw::test::TestEngine te_;
};

TEST_F(PublisherSdkStandInTest, FacebookRecordsInitActivationAndAppEventsInOrder) {
  Settings::Set("facebookAppId", "1234567890");
  bool completed = false;
  std::vector<bool> shown;
  // completed turns true only if the callback runs before Init returns and IsInitialized already
  // answers true inside it.
  FacebookSdk::Init([&] { completed = FacebookSdk::IsInitialized(); }, [&](bool s) { shown.push_back(s); });
  EXPECT_TRUE(completed);
  FacebookSdk::ActivateApp();
  FacebookSdk::LogAppEvent("LevelComplete", std::nullopt, {{"Level", "Level3"}, {"Extra", "a\"b"}});
  FacebookSdk::SimulateHideGame(false);
  FacebookSdk::SimulateHideGame(true);
  // Both calls reach the second callback given to Init, with the flag unchanged. They add no log
  // lines, since the count below stays at three.
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));

  const auto lines = cw::test::ReadJsonLines(Log("facebook"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["call"], "Init");
  EXPECT_EQ(lines[0]["initialized"], true);
  EXPECT_EQ(lines[1]["call"], "ActivateApp");
  EXPECT_EQ(lines[2]["call"], "LogAppEvent");
  EXPECT_EQ(lines[2]["logEvent"], "LevelComplete");
  EXPECT_TRUE(lines[2]["valueToSum"].is_null());
  // Level comes before Extra, so the fields must keep the order of the call and not be sorted by
  // name. The quote in a"b must also survive escaping.
  EXPECT_EQ(lines[2]["parameters"].dump(), R"({"Level":"Level3","Extra":"a\"b"})");
  EXPECT_TRUE(lines[2].contains("time"));
}

TEST_F(PublisherSdkStandInTest, FacebookWithoutAnAppIdStaysUninitialisedAndSendsNothing) {
  // initialized starts true, so a false afterwards must have come from the callback.
  bool called = false, initialized = true;
  FacebookSdk::Init([&] { called = true; initialized = FacebookSdk::IsInitialized(); }, nullptr);
  EXPECT_TRUE(called);
  EXPECT_FALSE(initialized);
  FacebookSdk::ActivateApp();
  FacebookSdk::LogAppEvent("LevelStarted", 1.0f, {});
  const auto lines = cw::test::ReadJsonLines(Log("facebook"));
  // The one line is Init's own record; the two later calls leave nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["initialized"], false);
}

TEST_F(PublisherSdkStandInTest, GameAnalyticsRecordsDesignEventsButNeverTheSecretKey) {
  Settings::Set("gameAnalyticsGameKey", "game-key-123");
  Settings::Set("gameAnalyticsSecretKey", "secret-key-456");
  GameAnalyticsSdk::NewDesignEvent("Early");  // before Initialize: dropped
  GameAnalyticsSdk::Initialize();
  ASSERT_TRUE(GameAnalyticsSdk::IsInitialized());
  GameAnalyticsSdk::NewDesignEvent("LevelComplete", {{"Level", "Level3"}});

  std::ifstream in(Log("gameanalytics"));
  // Searching the raw text finds the key under whatever field name it might be written.
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("secret-key-456"), std::string::npos);
  const auto lines = cw::test::ReadJsonLines(Log("gameanalytics"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["call"], "Initialize");
  EXPECT_EQ(lines[0]["gameKey"], "game-key-123");
  EXPECT_EQ(lines[1]["call"], "NewDesignEvent");
  EXPECT_EQ(lines[1]["eventName"], "LevelComplete");
  EXPECT_EQ(lines[1]["customFields"].dump(), R"({"Level":"Level3"})");
}

TEST(PublisherSdkStandInNoDataTest, WithoutADataFolderNothingIsWritten) {
  cw::test::TestEngine te(cw::test::TestEngineOptions{.useDataDir = false});
  Settings::Set("facebookAppId", "1");
  FacebookSdk::Init(nullptr, nullptr);
  FacebookSdk::LogAppEvent("LevelStarted", std::nullopt, {{"Level", "1"}});
  // Checks for the folder itself, so even an empty events folder would fail.
  EXPECT_FALSE(std::filesystem::exists(te.dataDir() / "events"));
}

}  // namespace
}  // namespace engine
