/*
 * Steps suspended routines forward: Start runs the first step at once, and Tick gives each running
 * entry one step per frame. Step works down through nested routines to the innermost one and
 * resumes it when its wait is over. While ticking_ is above zero, Stop and StopAllOf only mark
 * entries; Sweep destroys the frames after the outermost Start or Tick has stepped, because a
 * coroutine must not be destroyed while it is executing.
 */
#include "platform/routine/RoutineRunner.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/object/Component.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// Tells whether a wait is over. Seconds{0} awaited in frame 5 is refused for the rest of frame 5
// by the first test and passes in frame 6. A Child wait is never ready here, since Step settles it
// by stepping the child.
bool Ready(const RoutineWait& wait) {
  // Nothing resumes in the frame it suspended in, so a zero wait still yields a frame.
  if (wait.kind != RoutineWait::Kind::None && wait.kind != RoutineWait::Kind::Child && Time::frameCount() <= wait.frame)
    return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frame: return Time::frameCount() > wait.frame;
    case RoutineWait::Kind::GameTime: return Time::time() >= wait.until;
    case RoutineWait::Kind::RealTime: return Time::realtimeSinceStartup() >= wait.until;
    case RoutineWait::Kind::Predicate: return !wait.predicate || wait.predicate();
    case RoutineWait::Kind::Operation: return !wait.operation || wait.operation->isDone();
    case RoutineWait::Kind::Child: return false;
  }
  return true;
}

void LogFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

}  // namespace

RoutineRunner::~RoutineRunner() { Clear(); }

// A child that finishes is destroyed and its parent resumed in the same call, so the end of a
// nested routine costs no extra frame. The loop repeats only when the resumed routine has just
// begun waiting for another child.
bool RoutineRunner::Step(Routine::Handle h) {
  for (;;) {
    auto& promise = h.promise();
    if (promise.wait.kind == RoutineWait::Kind::Child) {
      if (!Step(promise.child)) return false;
      promise.child.destroy();
      promise.child = {};
    } else if (!Ready(promise.wait)) {
      return false;
    }
    promise.wait = {};
    h.resume();
    if (h.done()) {
      // An exception ends only the routine that threw it: a child's is logged here, and its parent
      // then resumes as after a normal end.
      if (promise.error) LogFailure(promise.error);
      return true;
    }
    // A nested routine starts at once; every other wait is checked again next frame.
    if (promise.wait.kind != RoutineWait::Kind::Child) return false;
  }
}

RoutineHandle RoutineRunner::Start(const Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  Routine::Handle h = routine.release();
  RoutineHandle id = ++lastId_;
  // Added before the first step, so that the routine can already be found and stopped by its id
  // while that step runs.
  entries_.push_back({id, owner ? owner->GetInstanceID() : 0, h, false});
  ++ticking_;
  bool finished = Step(h);
  --ticking_;
  // Looked up again by id, because the first step may have started other routines and so moved the
  // entries.
  for (Entry& e : entries_) {
    if (e.id == id && finished) e.stopped = true;
  }
  if (ticking_ == 0) Sweep();
  return finished ? 0 : id;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (handle == 0) return;
  for (Entry& e : entries_)
    if (e.id == handle) e.stopped = true;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::StopAllOf(const Component* owner) {
  // Compared by instance id, the same value Start stored, so entries hold no pointer to their
  // owner.
  const int ownerId = owner->GetInstanceID();
  for (Entry& e : entries_)
    if (e.ownerId == ownerId) e.stopped = true;
  if (ticking_ == 0) Sweep();
}

// A stopped entry counts as not running even while it still waits for Sweep.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  for (const Entry& e : entries_)
    if (e.id == handle) return !e.stopped;
  return false;
}

void RoutineRunner::Tick() {
  ++ticking_;
  // Routines started during this pass already ran their first step.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped) continue;
    // Owner id 0 marks a routine started without an owner; it has no lifetime to follow and skips
    // this check.
    if (entries_[i].ownerId != 0 && Object::FindById(entries_[i].ownerId) == nullptr) {
      entries_[i].stopped = true;
      continue;
    }
    Routine::Handle h = entries_[i].handle;
    if (Step(h)) entries_[i].stopped = true;  // index, not reference: Step may grow the vector
  }
  --ticking_;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
  std::erase_if(entries_, [](Entry& e) {
    if (!e.stopped) return false;
    // A child the routine was still waiting for goes with it, through the promise's destructor.
    e.handle.destroy();
    return true;
  });
}

int RoutineRunner::Count() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

void RoutineRunner::Clear() {
  for (Entry& e : entries_) e.stopped = true;
  Sweep();
}

}  // namespace engine
