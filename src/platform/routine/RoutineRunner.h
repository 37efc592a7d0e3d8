// RoutineRunner: keeps the running routines of every component and resumes the ones whose wait
// is over, once per frame. A routine whose owner is gone is dropped; stopping one marks it and
// its frame is freed after the pass, so a routine may stop itself or others safely.
#pragma once

#include <vector>

#include "platform/routine/Routine.h"

namespace engine {

class Component;

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine's first step now; returns 0 when it finished in that step.
  RoutineHandle Start(const Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  void Tick();
  int Count() const;
  void Clear();

 private:
  struct Entry {
    RoutineHandle id;
    int ownerId;
    Routine::Handle handle;
    bool stopped;
  };
  // Resumes h as far as its waits allow; true when it has finished.
  static bool Step(Routine::Handle h);
  void Sweep();

  std::vector<Entry> entries_;
  RoutineHandle lastId_ = 0;
  int ticking_ = 0;
};

}  // namespace engine
