// IEnumeratorTool: the runner on which the managers start frame-spanning routines by id. A
// routine handed to StartCoroutine starts on the runner's next frame, not during the call; ids
// count up from 1 and are never reused within a run. The queues belong to the runner: when it is
// destroyed, routines still waiting to start go with it instead of lingering for a later runner.
#pragma once

#include <map>
#include <queue>

#include "core/events/GameBase.h"
#include "platform/routine/Routine.h"

namespace cw {

class IEnumeratorTool : public GameBase {
 public:
  static int StartCoroutine(engine::Routine ie);
  static void StopCoroutine(int id);
  static void StopAllCroutine();
  // Routines it holds: waiting to start, or started and not stopped (finished ones included).
  static int HeldCount();

  ~IEnumeratorTool() override;
  void Update() override;

  // Back to the state at process start (ids count from 1 again), for a new engine run.
  static void Reset();

  // Registers "IEnumeratorTool" for scene files (it has no data fields).
  static void Register();

 private:
  struct Shared {
    int counter = 0;
    std::queue<int> startQueue;
    std::map<int, engine::Routine> pending;
    std::map<int, engine::RoutineHandle> running;
    std::queue<int> stopQueue;
    bool stopAll = false;
  };
  static Shared& State();
};

}  // namespace cw
