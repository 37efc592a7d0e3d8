// The ads SDK's jobs reach the frame thread in the order they were posted, from any thread; a
// job posted while the queue drains waits for the next drain.
#include "ads/AdsMainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace cw {
namespace {

class AdsMainThreadQueueTest : public ::testing::Test {
 protected:
  AdsMainThreadQueueTest() { AdsMainThreadQueue::Clear(); }
  ~AdsMainThreadQueueTest() override { AdsMainThreadQueue::Clear(); }
  std::vector<std::string> ran;
};

TEST_F(AdsMainThreadQueueTest, JobsRunInPostOrderAndThoseOfADrainWaitForTheNext) {
  AdsMainThreadQueue::Post([this] { ran.push_back("a"); });
  AdsMainThreadQueue::Post([this] {
    ran.push_back("b");
    AdsMainThreadQueue::Post([this] { ran.push_back("posted by b"); });
  });
  AdsMainThreadQueue::Post([this] { ran.push_back("c"); });
  AdsMainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  AdsMainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "posted by b"}));
  AdsMainThreadQueue::Drain();
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(AdsMainThreadQueueTest, JobsPostedOnAnotherThreadRunOnTheDrainingOne) {
  const auto frameThread = std::this_thread::get_id();
  int onFrameThread = 0;
  std::thread sdk([&] {
    for (int i = 0; i < 100; ++i)
      AdsMainThreadQueue::Post([&, i] {
        ran.push_back(std::to_string(i));
        if (std::this_thread::get_id() == frameThread) ++onFrameThread;
      });
  });
  sdk.join();
  AdsMainThreadQueue::Drain();
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], std::to_string(i));
  EXPECT_EQ(onFrameThread, 100);
}

}  // namespace
}  // namespace cw
