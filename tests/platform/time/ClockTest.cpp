// Clock: UTC time and the local date, pinned for tests and QA.
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { Clock::SetOverride(std::nullopt); }
};

TEST_F(ClockTest, APinnedClockGivesThatMomentAndItsDate) {
  Clock::SetOverride(1709164800.5);  // 2024-02-29 00:00:00.5 UTC
  EXPECT_EQ(Clock::UtcNowSeconds(), 1709164800.5);
  const LocalDate d = Clock::Today();
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  Clock::SetOverride(1709164799.9);  // a moment before midnight is still the 28th
  EXPECT_EQ(Clock::Today().day, 28);
}

TEST_F(ClockTest, TheDateIsTheLocalOne) {
  Clock::SetOverride(1709164800.0 - 3600);  // 23:00 UTC on the 28th
  setenv("TZ", "XST-8", 1);  // eight hours ahead of UTC (no time zone files needed): already the 29th
  tzset();
  EXPECT_EQ(Clock::Today().day, 29);
}

TEST_F(ClockTest, UnpinnedItFollowsTheSystemClock) {
  const double before = static_cast<double>(std::time(nullptr));
  const double now = Clock::UtcNowSeconds();
  EXPECT_GE(now, before - 1);
  EXPECT_LE(now, before + 60);
}

}  // namespace
}  // namespace engine
