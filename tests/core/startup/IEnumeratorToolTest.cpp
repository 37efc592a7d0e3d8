// The routine runner: ids, the frame a routine starts on, and stopping by id or all at once.
#include "core/startup/IEnumeratorTool.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;

// Counts the frames it has run in, forever.
engine::Routine Ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

class IEnumeratorToolTest : public ::testing::Test {
 protected:
  IEnumeratorToolTest() {
    IEnumeratorTool::Reset();
    engine::GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
  }
  ~IEnumeratorToolTest() override { IEnumeratorTool::Reset(); }

  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(IEnumeratorToolTest, IdsCountFromOneAndRoutinesStartOnTheRunnersNextFrame) {
  int a = 0, b = 0;
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(a)), 1);
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(b)), 2);
  EXPECT_EQ(a, 0);  // not during the call
  engine.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  engine.Step(2);
  EXPECT_EQ(a, 3);
  int c = 0;
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(c)), 3);
  EXPECT_EQ(c, 0);
  engine.Step();
  EXPECT_EQ(c, 1);
}

TEST_F(IEnumeratorToolTest, IdsAreNotReusedAfterAStop) {
  int a = 0, b = 0;
  const int first = IEnumeratorTool::StartCoroutine(Ticker(a));
  engine.Step();
  IEnumeratorTool::StopCoroutine(first);
  engine.Step();
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(b)), first + 1);
}

TEST_F(IEnumeratorToolTest, StopByIdStopsOnlyThatRoutine) {
  int stopped = 0, kept = 0;
  const int id = IEnumeratorTool::StartCoroutine(Ticker(stopped));
  IEnumeratorTool::StartCoroutine(Ticker(kept));
  engine.Step(2);
  IEnumeratorTool::StopCoroutine(id);
  engine.Step(3);
  EXPECT_EQ(stopped, 2);
  EXPECT_EQ(kept, 5);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST_F(IEnumeratorToolTest, StoppingAnIdThatIsNotRunningLogsIt) {
  int ticks = 0;
  const int id = IEnumeratorTool::StartCoroutine(Ticker(ticks));
  engine.Step();
  IEnumeratorTool::StopCoroutine(42);
  IEnumeratorTool::StopCoroutine(id);
  IEnumeratorTool::StopCoroutine(id);  // the second is no longer in the running table
  engine.Step();
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "此id协程不存在,无法停止:42"));
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "此id协程不存在,无法停止:" + std::to_string(id)));
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 2);
  EXPECT_EQ(ticks, 1);
}

TEST_F(IEnumeratorToolTest, StopAllStopsEveryRoutineAndRoutinesStartedThatFrameStillRun) {
  int a = 0, b = 0, fresh = 0;
  const int idA = IEnumeratorTool::StartCoroutine(Ticker(a));
  IEnumeratorTool::StartCoroutine(Ticker(b));
  engine.Step();
  IEnumeratorTool::StopAllCroutine();
  IEnumeratorTool::StartCoroutine(Ticker(fresh));
  engine.Step(2);
  EXPECT_TRUE(engine.log().Has(LogLevel::Info, "停止所有携程"));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(fresh, 2);

  // The running table keeps the ids of routines stopped all at once: stopping one is no error.
  IEnumeratorTool::StopCoroutine(idA);
  engine.Step();
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
  EXPECT_EQ(fresh, 3);
}

TEST_F(IEnumeratorToolTest, RoutinesStillQueuedGoWithTheRunnerAndALaterRunnerNeverStartsThem) {
  int orphan = 0, later = 0;
  IEnumeratorTool::StartCoroutine(Ticker(orphan));
  engine::GameObject* runner = engine::GameObject::Find("GameMain");
  ASSERT_NE(runner, nullptr);
  engine.engine().DestroyImmediate(runner);  // before its next frame: the routine never started

  engine::GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(later)), 2);  // ids go on within the run
  engine.Step(2);
  EXPECT_EQ(orphan, 0);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST_F(IEnumeratorToolTest, ResetStartsTheIdsAgainAndForgetsWhatWasQueued) {
  int dropped = 0, fresh = 0;
  IEnumeratorTool::StartCoroutine(Ticker(dropped));
  IEnumeratorTool::StopCoroutine(7);
  IEnumeratorTool::Reset();
  EXPECT_EQ(IEnumeratorTool::StartCoroutine(Ticker(fresh)), 1);
  engine.Step();
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);  // the stop request went too
}

}  // namespace
}  // namespace cw
