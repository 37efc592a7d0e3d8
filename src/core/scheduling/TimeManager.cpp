#include "core/scheduling/TimeManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace cw {

namespace {
// Task ids count up from just past these, from process start and again after a Reset.
constexpr int kFrameTaskIdBase = 10000;
constexpr int kTimeTaskIdBase = 1000;
}  // namespace

TimeManager* TimeManager::instance = nullptr;
int TimeManager::frameTaskId = kFrameTaskIdBase;
int TimeManager::timeTaskId = kTimeTaskIdBase;

namespace {

void LogKept(const std::vector<std::exception_ptr>& errors) {
  for (const auto& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("TimeManager task failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("TimeManager task failed with an unknown exception");
    }
  }
}

// One pass over a pool. isDue(task) says whether it runs now; reschedule(task) moves a Loop
// task on. Walks by index, re-reading the size, so tasks added by a callback run in this pass.
template <class Task, class IsDue, class Reschedule>
void RunPass(std::vector<Task>& pool, IsDue isDue, Reschedule reschedule) {
  if (pool.empty()) return;
  std::vector<int> finished;
  std::vector<std::exception_ptr> errors;
  for (size_t i = 0; i < pool.size(); ++i) {
    if (!isDue(pool[i])) continue;
    if (pool[i].type == TaskType::Loop) {
      reschedule(pool[i]);
    } else {
      finished.push_back(pool[i].taskId);
    }
    // Copy out: the callback may add or remove tasks and move the pool.
    TaskFunc func = pool[i].taskFunc;
    std::any args = pool[i].args;
    if (func) {
      try {
        func(args);
      } catch (...) {
        errors.push_back(std::current_exception());
      }
    }
  }
  for (int id : finished) {
    auto it = std::find_if(pool.begin(), pool.end(),
                           [id](const Task& t) { return t.taskId == id && t.type == TaskType::Once; });
    if (it != pool.end()) pool.erase(it);
  }
  LogKept(errors);
}

}  // namespace

TimeManager::TimeManager() { instance = this; }

TimeManager::~TimeManager() {
  if (instance == this) instance = nullptr;
}

// The watch is taken now, at the call: the routine may first run after this scheduler is gone.
engine::Routine TimeManager::ProcessTasks() { return Loop(this, life_.Watch()); }

engine::Routine TimeManager::Loop(TimeManager* self, engine::LifeToken::Watcher alive) {
  // Ends once this scheduler is gone, instead of running on a destroyed one (or on a newer one
  // that happens to sit at the same address).
  while (!alive.expired() && instance == self) {
    self->ProcessFrameTasks();
    self->ProcessTimeTasks();
    co_await engine::NextFrame{};
  }
}

void TimeManager::ProcessFrameTasks() {
  const long long passFrame = engine::Time::frameCount();
  RunPass(
      frameTaskPool, [passFrame](const FrameTask& t) { return t.startFrame <= passFrame; },
      [](FrameTask& t) { t.startFrame = engine::Time::frameCount() + t.deitaFrame; });
}

void TimeManager::ProcessTimeTasks() {
  const double passTime = engine::Time::realtimeSinceStartup();
  RunPass(
      timeTaskPool, [passTime](const TimeTask& t) { return passTime >= t.startTime; },
      [](TimeTask& t) { t.startTime = engine::Time::realtimeSinceStartup() + t.deltaTime; });
}

void TimeManager::Reset() {
  instance = nullptr;
  frameTaskId = kFrameTaskIdBase;
  timeTaskId = kTimeTaskIdBase;
}

void TimeManager::RunAfterFrame(int frameCnt, TaskFunc taskFunc, std::any args) {
  if (!instance) return;
  instance->frameTaskPool.push_back(
      {++frameTaskId, engine::Time::frameCount() + frameCnt, frameCnt, std::move(taskFunc), std::move(args), TaskType::Once});
}

int TimeManager::RunEveryFrame(int frameCnt, TaskFunc taskFunc, std::any args) {
  if (!instance) return 0;
  const int id = ++frameTaskId;
  instance->frameTaskPool.push_back(
      {id, engine::Time::frameCount() + frameCnt, frameCnt, std::move(taskFunc), std::move(args), TaskType::Loop});
  return id;
}

void TimeManager::RemoveFrameTask(int taskId) {
  if (!instance) return;
  auto& pool = instance->frameTaskPool;
  for (size_t i = pool.size(); i-- > 0;)
    if (pool[i].taskId == taskId) pool.erase(pool.begin() + static_cast<long>(i));
}

int TimeManager::RunAfterTime(double timeAfter, TaskFunc taskFunc, std::any args) {
  if (!instance) return 0;
  const int id = ++timeTaskId;
  instance->timeTaskPool.push_back(
      {id, engine::Time::realtimeSinceStartup() + timeAfter, 0.0, std::move(taskFunc), std::move(args), TaskType::Once});
  return id;
}

int TimeManager::RunEveryTime(double deltaTime, TaskFunc taskFunc, std::any args) {
  if (!instance) return 0;
  const int id = ++timeTaskId;
  instance->timeTaskPool.push_back(
      {id, engine::Time::realtimeSinceStartup() + deltaTime, deltaTime, std::move(taskFunc), std::move(args), TaskType::Loop});
  return id;
}

void TimeManager::RemoveTimeTask(int taskId) {
  if (!instance) return;
  auto& pool = instance->timeTaskPool;
  for (size_t i = pool.size(); i-- > 0;)
    if (pool[i].taskId == taskId) pool.erase(pool.begin() + static_cast<long>(i));
}

}  // namespace cw
