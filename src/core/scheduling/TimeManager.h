// TimeManager: deferred and repeating callbacks, counted in rendered frames or in real seconds.
// Each frame its task loop runs the due frame tasks, then the due time tasks. A task runs at most
// once per pass however late it is, and a task that throws is logged after the pass without
// stopping the others. Main thread only.
#pragma once

#include <any>
#include <vector>

#include "core/scheduling/FrameTask.h"
#include "core/scheduling/TimeTask.h"
#include "platform/object/LifeToken.h"
#include "platform/routine/Routine.h"

namespace cw {

class TimeManager {
 public:
  TimeManager();
  ~TimeManager();

  // The loop: once per frame, for as long as this is the scheduler.
  engine::Routine ProcessTasks();
  void ProcessFrameTasks();
  void ProcessTimeTasks();

  // With no TimeManager alive, Run* add nothing and return 0 and Remove* do nothing.
  static void RunAfterFrame(int frameCnt, TaskFunc taskFunc, std::any args = {});
  static int RunEveryFrame(int frameCnt, TaskFunc taskFunc, std::any args = {});
  static void RemoveFrameTask(int taskId);
  static int RunAfterTime(double timeAfter, TaskFunc taskFunc, std::any args = {});
  static int RunEveryTime(double deltaTime, TaskFunc taskFunc, std::any args = {});
  static void RemoveTimeTask(int taskId);

  // Back to the state at process start: no scheduler, ids from 10001 and 1001 again.
  static void Reset();

  static TimeManager* instance;
  std::vector<FrameTask> frameTaskPool;
  std::vector<TimeTask> timeTaskPool;
  static int frameTaskId;
  static int timeTaskId;

 private:
  static engine::Routine Loop(TimeManager* self, engine::LifeToken::Watcher alive);

  engine::LifeToken life_;
};

}  // namespace cw
