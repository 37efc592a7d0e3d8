// FrameTask: a callback due at a frame number.
#pragma once

#include <any>
#include <functional>

#include "core/scheduling/TaskType.h"

namespace cw {

using TaskFunc = std::function<void(const std::any&)>;

struct FrameTask {
  int taskId = 0;
  long long startFrame = 0;  // due from this frame on
  int deitaFrame = 0;        // a Loop task's interval in frames
  TaskFunc taskFunc;
  std::any args;
  TaskType type = TaskType::Once;
};

}  // namespace cw
