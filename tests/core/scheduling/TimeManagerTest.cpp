// The scheduler: ids, when frame and time tasks run, and what a throwing task does to a pass.
#include "core/scheduling/TimeManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/startup/IEnumeratorTool.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::Time;

// An engine with the runner and a scheduler whose loop runs on it, as start-up makes them.
class TimeManagerTest : public ::testing::Test {
 protected:
  // The id counters are static and carry over between tests, so they are set back here. Each holds
  // the last id given out, which makes the first new ids 1001 and 10001. The runner must exist
  // before StartCoroutine is called, because the scheduler's loop runs on it.
  TimeManagerTest() {
    IEnumeratorTool::Reset();
    TimeManager::frameTaskId = 10000;
    TimeManager::timeTaskId = 1000;
    engine::GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
    scheduler = std::make_unique<TimeManager>();
    IEnumeratorTool::StartCoroutine(scheduler->ProcessTasks());
  }
  ~TimeManagerTest() override {
    // The scheduler goes before its runner is reset; from then on the static task functions do
    // nothing.
    scheduler.reset();
    IEnumeratorTool::Reset();
  }
  // Log lines of one level, in order.
  std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : engine.log().Lines())
      if (line.level == level) out.push_back(line.text);
    return out;
  }

  // As a member it is built before the constructor's body runs, so game objects can already be
  // created there.
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  std::unique_ptr<TimeManager> scheduler;
};

TEST_F(TimeManagerTest, IdsStartAt1001And10001AndAreNeverReused) {
  // One-time and repeating tasks share a counter: both time calls draw from one and both frame
  // calls from the other.
  EXPECT_EQ(TimeManager::RunAfterTime(1, nullptr), 1001);
  EXPECT_EQ(TimeManager::RunEveryTime(1, nullptr), 1002);
  EXPECT_EQ(TimeManager::RunEveryFrame(1, nullptr), 10001);
  TimeManager::RunAfterFrame(1, nullptr);  // takes 10002
  EXPECT_EQ(TimeManager::RunEveryFrame(1, nullptr), 10003);
  TimeManager::RemoveTimeTask(1002);
  TimeManager::RemoveFrameTask(10003);
  EXPECT_EQ(TimeManager::RunEveryTime(1, nullptr), 1003);
  EXPECT_EQ(TimeManager::RunEveryFrame(1, nullptr), 10004);
}

TEST_F(TimeManagerTest, WithoutASchedulerNothingIsAdded) {
  scheduler.reset();
  int runs = 0;
  auto count = [&](const std::any&) { ++runs; };
  // An id of 0 means that no task was added. The counters checked at the end show that a refused
  // call uses up no id either.
  EXPECT_EQ(TimeManager::RunAfterTime(0, count), 0);
  EXPECT_EQ(TimeManager::RunEveryTime(0, count), 0);
  EXPECT_EQ(TimeManager::RunEveryFrame(0, count), 0);
  TimeManager::RunAfterFrame(0, count);
  TimeManager::RemoveFrameTask(10001);
  TimeManager::RemoveTimeTask(1001);
  engine.Step(3);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(TimeManager::frameTaskId, 10000);
  EXPECT_EQ(TimeManager::timeTaskId, 1000);
}

TEST_F(TimeManagerTest, FrameTasksRunOnTheirFrameWithTheirArguments) {
  engine.Step();  // the loop is running
  // The expected frames count from here. With n as this frame, a delay of 3 runs at n+3, and an
  // interval of 2 runs at n+2, n+4 and n+6 within the seven steps.
  const long long added = Time::frameCount();
  std::vector<long long> once, every;
  std::any argSeen;
  TimeManager::RunAfterFrame(3, [&](const std::any& a) {
    once.push_back(Time::frameCount());
    argSeen = a;
  }, std::string("coin"));
  const int id = TimeManager::RunEveryFrame(2, [&](const std::any&) { every.push_back(Time::frameCount()); });
  engine.Step(7);
  EXPECT_EQ(once, (std::vector<long long>{added + 3}));
  EXPECT_EQ(std::any_cast<std::string>(argSeen), "coin");
  EXPECT_EQ(every, (std::vector<long long>{added + 2, added + 4, added + 6}));

  TimeManager::RemoveFrameTask(id);
  // These four frames include n+8 and n+10, where the repeating task would have run had it not
  // been removed.
  engine.Step(4);
  EXPECT_EQ(every.size(), 3u);
  EXPECT_TRUE(scheduler->frameTaskPool.empty());
}

TEST_F(TimeManagerTest, LoopTimeTaskRunsEachIntervalAndOnceAfterALongStall) {
  engine.Step();
  const double added = Time::realtimeSinceStartup();
  std::vector<double> runs;
  TimeManager::RunEveryTime(2, [&](const std::any&) { runs.push_back(Time::realtimeSinceStartup() - added); });
  // Runs fall due at about 2 and 4 seconds, and the third would come after the 5 seconds end. A
  // task runs on the first frame at or past its time, up to 1/60 s late, and the next interval
  // counts from that late run, so the second run gets twice the tolerance.
  engine.Step(60 * 5);  // 5 seconds at 60 frames a second
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0], 2, 0.02);
  EXPECT_NEAR(runs[1], 4, 0.04);

  runs.clear();
  engine.engine().Frame(10.0f);  // the main thread stalls for 10 seconds
  EXPECT_EQ(runs.size(), 1u);
  // 60 frames are 1 second, half the interval. The 61 after them make 121 frames, about 2.02
  // seconds since the late run, which is just enough for one more.
  engine.Step(60);
  EXPECT_EQ(runs.size(), 1u);  // next due 2 s after the late run, not caught up
  engine.Step(61);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(TimeManagerTest, OnceTimeTaskRunsOnceWhenDue) {
  engine.Step();
  int runs = 0;
  const int id = TimeManager::RunAfterTime(0.5, [&](const std::any&) { ++runs; });
  // Half a second is 30 frames. 29 frames stop just short of it, and two more pass it with a frame
  // to spare for rounding.
  engine.Step(29);
  EXPECT_EQ(runs, 0);
  engine.Step(2);
  EXPECT_EQ(runs, 1);
  engine.Step(60);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scheduler->timeTaskPool.empty());
  TimeManager::RemoveTimeTask(id);  // gone already: nothing happens
}

TEST_F(TimeManagerTest, ZeroFrameOnceTaskAddedInsideAPassRunsInThatPass) {
  engine.Step();
  std::vector<std::string> order;
  // The two start values differ, so the comparison of frames below can't pass unless the tasks
  // really ran.
  long long outerFrame = -1, innerFrame = -2;
  const int outer = TimeManager::RunEveryFrame(1, [&](const std::any&) {
    order.push_back("outer");
    outerFrame = Time::frameCount();
    // A delay of 0 makes the new task due at once, and the running pass still reaches tasks added
    // to the pool while it goes on.
    TimeManager::RunAfterFrame(0, [&](const std::any&) {
      order.push_back("inner");
      innerFrame = Time::frameCount();
    });
  });
  engine.Step();
  TimeManager::RemoveFrameTask(outer);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(innerFrame, outerFrame);
  engine.Step();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(TimeManagerTest, ZeroIntervalLoopRunsEveryFrameAndFrameTasksRunBeforeTimeTasks) {
  engine.Step();
  std::vector<std::string> order;
  // The time task is added first but runs second, so the order depends on the kind of task and not
  // on when it was added.
  TimeManager::RunEveryTime(0, [&](const std::any&) { order.push_back("time"); });
  TimeManager::RunEveryFrame(0, [&](const std::any&) { order.push_back("frame"); });
  engine.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "time", "frame", "time"}));
}

TEST_F(TimeManagerTest, ThrowingTaskIsStillRemovedOrRescheduledAndTheNextOneRuns) {
  engine.Step();
  int onceRuns = 0, loopRuns = 0, nextRuns = 0;
  TimeManager::RunAfterFrame(1, [&](const std::any&) {
    ++onceRuns;
    throw std::runtime_error("once failed");
  });
  TimeManager::RunEveryFrame(1, [&](const std::any&) {
    ++loopRuns;
    throw std::runtime_error("loop failed");
  });
  TimeManager::RunEveryFrame(1, [&](const std::any&) {
    ++nextRuns;
    engine::Log::Info("next ran");
  });
  // An int is not a std::exception and carries no message, which gives the "unknown exception"
  // text in the log.
  TimeManager::RunAfterTime(0, [&](const std::any&) { throw 7; });

  engine.Step();
  EXPECT_EQ(onceRuns, 1);
  EXPECT_EQ(loopRuns, 1);
  EXPECT_EQ(nextRuns, 1);
  // The errors are written after the pass, in the order caught.
  const auto& lines = engine.log().Lines();
  // One line from the healthy task and three errors. "next ran" comes first although two tasks
  // failed before it ran, because errors are held back until the pass is over.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "next ran");
  EXPECT_EQ(Lines(LogLevel::Error), (std::vector<std::string>{"TimeManager task failed: once failed",
                                                              "TimeManager task failed: loop failed",
                                                              "TimeManager task failed with an unknown exception"}));

  // The one-time task is gone in spite of its exception and stays at 1. The repeating ones were
  // scheduled again and reach 1 + 2 = 3.
  engine.Step(2);
  EXPECT_EQ(onceRuns, 1);
  EXPECT_EQ(loopRuns, 3);
  EXPECT_EQ(nextRuns, 3);
  EXPECT_TRUE(scheduler->timeTaskPool.empty());
}

TEST_F(TimeManagerTest, TaskMayRemoveItselfAndEmptyCallbacksAreSkipped) {
  engine.Step();
  int runs = 0;
  int self = 0;
  // The lambda captures self by reference and first runs in a later step, after the assignment, so
  // it sees the real id. Removing a task from inside its own callback also keeps it from being
  // scheduled again.
  self = TimeManager::RunEveryTime(0, [&](const std::any&) {
    ++runs;
    TimeManager::RemoveTimeTask(self);
  });
  TimeManager::RunAfterFrame(0, nullptr);
  engine.Step(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scheduler->frameTaskPool.empty());
  EXPECT_TRUE(scheduler->timeTaskPool.empty());
  EXPECT_TRUE(engine.log().Lines().empty());
}

}  // namespace
}  // namespace cw
