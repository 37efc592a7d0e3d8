/*
 * Each await_suspend records in the coroutine's promise what it waits for and the frame it
 * suspended in. Nothing here resumes the coroutine: RoutineRunner reads the record in later frames
 * and decides when to go on.
 */
#include "platform/routine/Routine.h"

#include "platform/time/Time.h"

namespace engine {

void NextFrame::await_suspend(Routine::Handle h) const {
  // Assigning a fresh wait drops any predicate or operation left from an earlier one.
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::Frame;
  h.promise().wait.frame = Time::frameCount();
}

void Seconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::GameTime;
  h.promise().wait.frame = Time::frameCount();
  // Seconds{2} awaited at time 10 is due once Time::time() reaches 12.
  h.promise().wait.until = Time::time() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::RealTime;
  h.promise().wait.frame = Time::frameCount();
  h.promise().wait.until = Time::realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::Predicate;
  h.promise().wait.frame = Time::frameCount();
  h.promise().wait.predicate = predicate;
}

}  // namespace engine
