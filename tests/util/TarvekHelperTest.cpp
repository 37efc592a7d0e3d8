// Time stamps, day counts, screen scaling, packaged file paths and type lookup.
#include "util/TarvekHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/time/Clock.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

// Checks the helpers under controlled surroundings: tests fix the clock or the screen height, then
// compare the results with known values. The clock override outlives a test body, so the fixture
// clears it on destruction; tests that need a screen, package folder or component types create
// their own TestEngine.
class TarvekHelperTest : public ::testing::Test {
 protected:
  ~TarvekHelperTest() override { engine::Clock::SetOverride(std::nullopt); }
};

TEST_F(TarvekHelperTest, TimeStampInSecondsAndMillisecondsRoundsToTheNearest) {
  const struct {
    double utc;
    std::int64_t seconds;
    std::int64_t millis;
  } cases[] = {
      {86400.6, 86401, 86400600},          // 1970-01-02 00:00:00.6
      {86400.4, 86400, 86400400},
      {0.5, 0, 500},                       // a half rounds to even
      {1.5, 2, 1500},
      {1709812800.25, 1709812800, 1709812800250},
      {-0.6, -1, -600},
  };
  // 0.5 gives 0 and 1.5 gives 2, as both halves go to the even neighbour, and -0.6 goes to -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    engine::Clock::SetOverride(c.utc);
    EXPECT_EQ(TarvekHelper::GetTimeStamp(true), c.seconds);
    EXPECT_EQ(TarvekHelper::GetTimeStamp(false), c.millis);
  }
}

TEST_F(TarvekHelperTest, DaysSinceATimeStampAreRoundedUp) {
  const double now = 1709812800;
  engine::Clock::SetOverride(now);
  const auto t = static_cast<std::int64_t>(now);
  EXPECT_EQ(TarvekHelper::GetDays(t), 0);
  EXPECT_EQ(TarvekHelper::GetDays(t - 1), 1);
  EXPECT_EQ(TarvekHelper::GetDays(t - 86400), 1);
  // One second past a full day already counts as a second day.
  EXPECT_EQ(TarvekHelper::GetDays(t - 86401), 2);
  EXPECT_EQ(TarvekHelper::GetDays(t - 10 * 86400), 10);
  EXPECT_EQ(TarvekHelper::GetDays(t + 86400), -1);  // a time in the future
}

TEST_F(TarvekHelperTest, HeightsOfTheDesignScaleToTheScreenTruncated) {
  const struct {
    int screenHeight;
    float value;
    int expected;
  } cases[] = {
      {1920, 435, 626}, {1334, 435, 435}, {960, 100, 71}, {1920, -435, -626}, {1920, 0, 0},
  };
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  // The scale is screen height over 1334: 100 x 960 / 1334 = 71.96 becomes 71, not 72. Negative
  // values are cut towards zero, so -626.09 becomes -626.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenHeight);
    engine::Screen::MutableState().height = c.screenHeight;
    EXPECT_EQ(TarvekHelper::ReviseValuesY(c.value), c.expected);
  }
}

TEST_F(TarvekHelperTest, StreamingFilePathPointsIntoThePackagedDataFolder) {
  // Default settings here, because the other engines in these tests blank the package folder that
  // the expected path starts with.
  test::TestEngine engine;
  EXPECT_EQ(TarvekHelper::GetStreamingFilePath("Config/Language.bytes"),
            "file://" + std::string(CHARMWALK_PACKAGE_DIR) + "/StreamingAssets/Config/Language.bytes");
}

TEST_F(TarvekHelperTest, TypesAreFoundByClassName) {
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  EXPECT_NE(TarvekHelper::GetType("LevelManager"), nullptr);
  EXPECT_NE(TarvekHelper::GetType("Pools"), nullptr);
  EXPECT_EQ(TarvekHelper::GetType("NoSuchComponent"), nullptr);
  EXPECT_EQ(TarvekHelper::GetType(""), nullptr);
}

}  // namespace
}  // namespace cw
