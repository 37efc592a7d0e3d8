// TaskType: whether a scheduled task runs again after each interval or once.
#pragma once

namespace cw {

enum class TaskType : int { Loop = -1, Once = 0 };

}  // namespace cw
