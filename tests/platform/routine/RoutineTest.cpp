// Routines: when each kind of wait resumes, nesting, stopping (from outside, by themselves, by
// their owner going away) and failures that end one routine only.
#include "platform/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/time/Time.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Hands out the shared list by reference, so what Say appends here and what the tests read and
// clear is one sequence in call order.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }
// Stamps each entry with the current frame: Say("r 1") during frame 2 appends "r 1@2". The
// expected lists thus pin both the order and the frame of every resume.
void Say(std::string what) { Events().push_back(std::move(what) + "@" + std::to_string(Time::frameCount())); }

// Says when its Update runs, to show where routines resume in the frame.
class Host : public Component {
 public:
  // Off by default, so only the tests that compare routine order with Update get "Update@n"
  // entries.
  bool loud = false;
  void Update() override {
    if (loud) Say("Update");
  }
};
class QuietHost : public Component {};

// An operation a test completes by hand.
class ManualOperation : public AsyncOperation {
 public:
  // Lets a test choose the moment of completion, between two Step calls for example.
  void Finish() { Complete(); }
};

// Sets a flag when the routine's frame is freed.
struct FreedFlag {
  // Points at a local of the test, which goes before the fixture's engine does. A routine holding
  // this guard must therefore be freed before the test body returns, or the destructor writes
  // through a dangling pointer.
  bool* flag;
  ~FreedFlag() { *flag = true; }
};

// Both parameters are taken by value, so they live in the routine's own frame and are still valid
// after each wait. A count of 2 gives "begin", "1" and "2" over two waits; a count of 0 ends
// without waiting at all.
Routine Frames(int count, std::string tag) {
  Say(tag + " begin");
  for (int i = 0; i < count; ++i) {
    co_await NextFrame{};
    Say(tag + " " + std::to_string(i + 1));
  }
}

// With 0 the loop is skipped and the throw happens in the first step, inside StartCoroutine. With
// n above 0 it happens on the nth resume. The message carries the number, so the log tells the
// failures apart.
Routine FailAfter(int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  throw std::runtime_error("boom " + std::to_string(frames));
}

class RoutineTest : public ::testing::Test {
 protected:
  // The event list outlives a single test, so it is emptied first. Host is created before Quiet
  // and before anything a test adds.
  void SetUp() override {
    Events().clear();
    host_ = GameObject::Create("Host")->AddComponent<Host>();
    quiet_ = GameObject::Create("Quiet")->AddComponent<QuietHost>();
  }
  // Moves the list out and leaves an empty one, so each check covers only what happened since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(Events(), {}); }

  // Built as a member, before SetUp runs, because SetUp already creates game objects.
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  Host* host_ = nullptr;
  QuietHost* quiet_ = nullptr;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartCoroutineAndTheRestAfterUpdate) {
  host_->loud = true;
  // Runs one frame ahead so that the host is already updating; the Take that follows throws away
  // its "Update@1".
  te_.Step();  // frame 1: the host starts
  Take();
  const RoutineHandle h = host_->StartCoroutine(Frames(2, "r"));
  EXPECT_THAT(Take(), ElementsAre("r begin@1"));
  EXPECT_NE(h, 0);
  EXPECT_TRUE(te_.engine().routines().IsRunning(h));
  // The two waits end in frames 2 and 3, each after that frame's Update. Frame 4 shows that
  // nothing of the routine is left.
  te_.Step(3);
  EXPECT_THAT(Take(), ElementsAre("Update@2", "r 1@2", "Update@3", "r 2@3", "Update@4"));
  EXPECT_FALSE(te_.engine().routines().IsRunning(h));
}

TEST_F(RoutineTest, ARoutineThatEndsInItsFirstStepGivesNoHandle) {
  EXPECT_EQ(quiet_->StartCoroutine(Frames(0, "short")), 0);
  EXPECT_EQ(te_.engine().routines().Count(), 0);
  // A default-constructed Routine has no body to run and is answered with 0 as well.
  EXPECT_EQ(quiet_->StartCoroutine(Routine()), 0);
}

// The routine starts in the Update of frame 2, ahead of that frame's routine pass. The pass must
// leave it alone, or "late 1" would carry frame 2 instead of 3.
TEST_F(RoutineTest, StartedDuringUpdateItWaitsForTheNextFrame) {
  struct Starter : Component {
    void Update() override {
      if (Time::frameCount() == 2) StartCoroutine(Frames(1, "late"));
    }
  };
  GameObject::Create("S")->AddComponent<Starter>();
  host_->loud = true;
  te_.Step(3);
  EXPECT_THAT(Take(), ElementsAre("Update@1", "Update@2", "late begin@2", "Update@3", "late 1@3"));
}

// At namespace scope because a local struct's member functions cannot use the test's local
// variables. It keeps its value between runs, so the test resets it before starting.
bool g_ready = false;

TEST_F(RoutineTest, AWaitMetInTheFrameItBeganStillYieldsThatFrame) {
  struct Starter : Component {
    static Routine Waits() {
      Say("begin");
      // The condition is false here and true by the routine pass of the same frame 1, yet the
      // routine resumes only in frame 2.
      co_await WaitUntil{[] { return g_ready; }};
      Say("until");
      // A wait of zero seconds still gives up the frame: reached in frame 2, it resumes in frame
      // 3.
      co_await Seconds{0};
      Say("seconds");
    }
    void Update() override {
      if (Time::frameCount() != 1) return;
      StartCoroutine(Waits());
      g_ready = true;  // met before the frame's routine pass
    }
  };
  g_ready = false;
  GameObject::Create("S")->AddComponent<Starter>();
  te_.Step(4);
  EXPECT_THAT(Take(), ElementsAre("begin@1", "until@2", "seconds@3"));
}

// A step is 1/60 s of real time, so 0.5 s takes 30 frames. At half speed each frame adds 1/120 s
// of game time, so the same wait takes 60.
TEST_F(RoutineTest, SecondsFollowScaledGameTimeAndRealSecondsTheWallClock) {
  // Captures nothing and takes its values as parameters. Parameters are copied into the routine's
  // frame, while captures would stay in the lambda object, which may be gone when the routine
  // resumes.
  auto wait = [](bool real, double seconds, std::string tag) -> Routine {
    if (real) co_await RealSeconds{seconds};
    else co_await Seconds{seconds};
    Say(tag);
  };
  quiet_->StartCoroutine(wait(false, 0.5, "game"));
  quiet_->StartCoroutine(wait(true, 0.5, "real"));
  Time::set_timeScale(0.5f);
  te_.Step(29);
  EXPECT_TRUE(Events().empty());
  te_.Step(2);  // 0.5 s of real time has passed by frame 30
  EXPECT_THAT(Take(), ElementsAre("real@30"));
  te_.Step(28);
  EXPECT_TRUE(Events().empty());
  te_.Step(2);  // 0.5 s of game time at half speed is 60 frames
  EXPECT_THAT(Take(), ElementsAre("game@60"));

  // Paused game time holds game waits but not real ones.
  Time::set_timeScale(0);
  // 61 frames have run by now, so 0.1 s of real time, 6 frames, ends in frame 67. The game wait
  // gets no time at scale 0 and logs nothing in 100 frames.
  quiet_->StartCoroutine(wait(false, 0.1, "paused game"));
  quiet_->StartCoroutine(wait(true, 0.1, "paused real"));
  te_.Step(100);
  EXPECT_THAT(Take(), ElementsAre("paused real@67"));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
  bool open = false;
  auto gate = [](bool* open) -> Routine {
    co_await WaitUntil{[open] { return *open; }};
    Say("through");
    co_await WaitUntil{[] { return true; }};  // already true: no wait at all
    Say("again");
  };
  quiet_->StartCoroutine(gate(&open));
  te_.Step(5);
  EXPECT_TRUE(Events().empty());
  // Set between frames 5 and 6, so frame 6 is the first whose check finds it true.
  open = true;
  te_.Step(2);
  EXPECT_THAT(Take(), ElementsAre("through@6", "again@6"));
}

TEST_F(RoutineTest, AwaitingAnOperationResumesOnceItIsDone) {
  auto op = std::make_shared<ManualOperation>();
  auto waiter = [](std::shared_ptr<ManualOperation> op) -> Routine {
    // Awaiting a shared pointer gives back the same pointer, so a routine can await a call's
    // result directly and then read the finished operation.
    std::shared_ptr<ManualOperation> same = co_await op;
    Say(same == op && same->isDone() ? "done" : "wrong");
    // An operation already done does not wait.
    co_await op;
    Say("again");
  };
  quiet_->StartCoroutine(waiter(op));
  te_.Step(3);
  EXPECT_TRUE(Events().empty());
  op->Finish();
  te_.Step();
  EXPECT_THAT(Take(), ElementsAre("done@4", "again@4"));
}

TEST_F(RoutineTest, AnOperationCallbackRunsAtCompletionOrAtOnceWhenDone) {
  ManualOperation op;
  int calls = 0;
  op.OnCompleted([&calls] { ++calls; });
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(calls, 0);
  op.Finish();
  op.Finish();  // completing twice runs the callbacks once
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(op.progress(), 1.0f);
  // Registered after completion, so it runs inside this call and takes the count from 1 to 2.
  op.OnCompleted([&calls] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndFirstAndStartsAtOnce) {
  auto outer = []() -> Routine {
    Say("outer begin");
    co_await Frames(2, "inner");
    Say("outer after inner");
    // Neither the end of a nested routine nor one that finishes in its first step costs a frame:
    // everything from "inner 2" to "outer end" falls in frame 2.
    co_await []() -> Routine {
      Say("innermost");  // ends in its first step
      co_return;
    }();
    Say("outer end");
  };
  quiet_->StartCoroutine(outer());
  EXPECT_THAT(Take(), ElementsAre("outer begin@0", "inner begin@0"));
  te_.Step(3);
  EXPECT_THAT(Take(), ElementsAre("inner 1@1", "inner 2@2", "outer after inner@2", "innermost@2", "outer end@2"));
  EXPECT_EQ(te_.engine().routines().Count(), 0);
}

TEST_F(RoutineTest, StoppingByHandleFreesTheRoutine) {
  bool freed = false;
  auto forever = [](bool* freed) -> Routine {
    FreedFlag guard{freed};
    for (;;) {
      Say("tick");
      co_await NextFrame{};
    }
  };
  const RoutineHandle h = quiet_->StartCoroutine(forever(&freed));
  te_.Step(2);
  quiet_->StopCoroutine(h);
  // Stopping a waiting routine destroys its frame inside the call, so the destructors of its
  // locals have already run here.
  EXPECT_TRUE(freed);
  EXPECT_FALSE(te_.engine().routines().IsRunning(h));
  te_.Step(2);
  EXPECT_THAT(Take(), ElementsAre("tick@0", "tick@1", "tick@2"));
  quiet_->StopCoroutine(h);  // stopping again, or stopping nothing, is harmless
  quiet_->StopCoroutine(0);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndOthersInTheSamePass) {
  RoutineHandle self = 0, other = 0;
  bool selfFreed = false, otherFreed = false;
  // Takes pointers to the handles because their values are known only after each StartCoroutine
  // call has returned.
  auto stopper = [](RoutineHandle* self, RoutineHandle* other, Component* owner, bool* freed) -> Routine {
    FreedFlag guard{freed};
    // Has to come before the handles are read: the first step runs inside StartCoroutine, when
    // both are still 0.
    co_await NextFrame{};
    // The victim started later and has not had its turn in this pass, so it is stopped before it
    // can log anything.
    owner->StopCoroutine(*other);
    // The body is still executing, so it carries on to the next wait and ends there: "stopped
    // both" is logged and "never" is not.
    owner->StopCoroutine(*self);
    Say("stopped both");
    co_await NextFrame{};
    Say("never");
  };
  auto victim = [](bool* freed) -> Routine {
    FreedFlag guard{freed};
    for (;;) {
      co_await NextFrame{};
      Say("victim");
    }
  };
  self = quiet_->StartCoroutine(stopper(&self, &other, quiet_, &selfFreed));
  other = quiet_->StartCoroutine(victim(&otherFreed));
  te_.Step(3);
  EXPECT_THAT(Take(), ElementsAre("stopped both@1"));
  EXPECT_TRUE(selfFreed);
  EXPECT_TRUE(otherFreed);
  EXPECT_EQ(te_.engine().routines().Count(), 0);
}

TEST_F(RoutineTest, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
  host_->loud = true;
  quiet_->StartCoroutine(Frames(5, "a"));
  quiet_->StartCoroutine(Frames(5, "b"));
  host_->StartCoroutine(Frames(2, "host"));
  Take();
  quiet_->StopAllCoroutines();
  te_.Step(3);
  EXPECT_THAT(Take(), ElementsAre("Update@1", "host 1@1", "Update@2", "host 2@2", "Update@3"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAtTheEndOfTheFrame) {
  bool freed = false;
  auto forever = [](bool* freed) -> Routine {
    FreedFlag guard{freed};
    for (;;) {
      co_await NextFrame{};
      Say("alive");
    }
  };
  quiet_->StartCoroutine(forever(&freed));
  te_.Step();
  // Destruction is deferred to the end of the next frame, so the routine still gets its turn in
  // frame 2 and is freed after it.
  GameObject::Destroy(&quiet_->gameObject());
  EXPECT_FALSE(freed);
  te_.Step();  // still runs in the frame of the Destroy call
  EXPECT_TRUE(freed);
  te_.Step(2);
  EXPECT_THAT(Take(), ElementsAre("alive@1", "alive@2"));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesForGoodButDisablingDoesNot) {
  quiet_->StartCoroutine(Frames(10, "q"));
  host_->StartCoroutine(Frames(10, "h"));
  te_.Step();
  Take();
  host_->set_enabled(false);  // a disabled component's routines go on
  // Takes effect in the call: the count is down to 1 before another frame runs. Activating the
  // object again later does not bring the routine back.
  quiet_->gameObject().SetActive(false);
  EXPECT_EQ(te_.engine().routines().Count(), 1);
  te_.Step();
  quiet_->gameObject().SetActive(true);
  te_.Step();
  EXPECT_THAT(Take(), ElementsAre("h 2@2", "h 3@3"));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
  quiet_->gameObject().SetActive(false);
  // Refused before the first step, which is why not even "x begin" is logged.
  EXPECT_EQ(quiet_->StartCoroutine(Frames(3, "x")), 0);
  EXPECT_TRUE(te_.log().Has(LogLevel::Error,
                            "Coroutine couldn't be started because the game object 'Quiet' is inactive!"));
  EXPECT_TRUE(Events().empty());
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  // The exception does not reach the caller. The routine counts as ended in its first step, so the
  // handle is 0.
  EXPECT_EQ(quiet_->StartCoroutine(FailAfter(0)), 0);
  EXPECT_TRUE(te_.log().Has(LogLevel::Error, "Routine failed: boom 0"));

  quiet_->StartCoroutine(FailAfter(2));
  quiet_->StartCoroutine(Frames(4, "survivor"));
  // The nested failure comes out of the co_await in the parent, which does not catch it, so the
  // parent ends too and the log gets "boom 1".
  auto parent = []() -> Routine { co_await FailAfter(1); };
  quiet_->StartCoroutine(parent());
  te_.Step(4);
  EXPECT_TRUE(te_.log().Has(LogLevel::Error, "Routine failed: boom 2"));
  EXPECT_TRUE(te_.log().Has(LogLevel::Error, "Routine failed: boom 1"));
  const auto events = Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "survivor 4@4"), 1);
  EXPECT_EQ(te_.engine().routines().Count(), 0);
  te_.Step();
}

}  // namespace
}  // namespace engine
