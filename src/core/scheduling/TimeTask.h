// TimeTask: a callback due at a moment of real time (seconds since start).
#pragma once

#include <any>

#include "core/scheduling/FrameTask.h"
#include "core/scheduling/TaskType.h"

namespace cw {

struct TimeTask {
  int taskId = 0;
  double startTime = 0;  // due from this real time on
  double deltaTime = 0;  // a Loop task's interval; 0 for Once
  TaskFunc taskFunc;
  std::any args;
  TaskType type = TaskType::Once;
};

}  // namespace cw
