// The ads start-up with the packaged configuration, and configurations that are wrong.
#include "ads/BrindleSDK.h"

#include <gtest/gtest.h>

#include "ads/AdsAbstractBase.h"
#include "ads/GameAdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RecordingSink.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

// Runs without Java, so start-up is checked up to the point where the platform SDK would take
// over.
class BrindleSDKTest : public ::testing::Test {
 protected:
  BrindleSDKTest() { test::WithoutJava(); }
  test::TestEngine engine_;
};

TEST_F(BrindleSDKTest, OnInitStartsStatisticsAndAPersistentFacadeWithThePackagedSpacing) {
  // Recording has to begin before OnInit, or the "network" event checked below would be missed.
  auto sink = test::RecordAnalytics();
  BrindleSDK::OnInit();
  EXPECT_TRUE(SableSdk::Analytics::AnalyticsManager::IsInitialised());
  EXPECT_EQ(sink->Ids().front(), "network");
  engine::GameObject* go = engine::GameObject::Find("BrindleSDK");
  ASSERT_NE(go, nullptr);
  // An object in the persistent scene outlives scene changes, which keeps the ads facade available
  // for the whole run.
  EXPECT_EQ(go->scene(), &engine_.engine().sceneManager().persistentScene());
  ASSERT_NE(GameAdsManager::Instance, nullptr);
  EXPECT_EQ(GameAdsManager::Instance, go->GetComponent<GameAdsManager>());
  ASSERT_NE(GameAdsManager::Instance->adsPart(), nullptr);
  EXPECT_EQ(GameAdsManager::Instance->adsPart()->adsInterTime(), 45);
  EXPECT_TRUE(BrindleSDK::Config().IsUseAndroidSdk);
}

// Each field is checked by itself: a bad one falls back to its default, true for the SDK flag and
// 0 for the spacing, and the rest of the document still counts. 30.5 is not a whole number and
// 99999999999 does not fit a 32-bit int, so both give 0. An array or text that is not JSON gives
// no configuration at all.
TEST_F(BrindleSDKTest, ConfigurationFieldsOfTheWrongTypeKeepTheirDefaults) {
  const struct {
    const char* text;
    bool parsed;
    bool android;
    int space;
  } cases[] = {
      {R"({"IsUseAndroidSdk":false,"AdsInterSpaceTime":30})", true, false, 30},
      {R"({"IsUseAndroidSdk":"yes","AdsInterSpaceTime":30.5})", true, true, 0},
      {R"({"AdsInterSpaceTime":99999999999})", true, true, 0},
      {R"([1,2])", false, true, 0},
      {"not json", false, true, 0},
  };
  for (const auto& c : cases) {
    auto config = BrindleConfig::Parse(c.text, "test");
    EXPECT_EQ(config.has_value(), c.parsed) << c.text;
    // Rows that do not parse have no fields to compare; their last two columns are fillers.
    if (!config) continue;
    EXPECT_EQ(config->IsUseAndroidSdk, c.android) << c.text;
    EXPECT_EQ(config->AdsInterSpaceTime, c.space) << c.text;
  }
  // The message starts with the source name handed to Parse, which tells configurations apart in
  // the log.
  EXPECT_TRUE(engine_.log().HasFragment(engine::LogLevel::Error, "test: IsUseAndroidSdk should be true or false"));
}

}  // namespace
}  // namespace cw
