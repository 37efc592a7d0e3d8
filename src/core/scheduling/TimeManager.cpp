#include "core/scheduling/TimeManager.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace cw {

TimeManager* TimeManager::instance = nullptr;
int TimeManager::frameTaskId = 10000;
int TimeManager::timeTaskId = 1000;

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

}  // namespace

TimeManager::TimeManager() { instance = this; }

TimeManager::~TimeManager() {
  if (instance == this) instance = nullptr;
}

engine::Routine TimeManager::ProcessTasks() {
  for (;;) {
    ProcessFrameTasks();
    ProcessTimeTasks();
    co_await engine::NextFrame{};
  }
}

void TimeManager::ProcessFrameTasks() {
  if (frameTaskPool.empty()) return;
  const long long passFrame = engine::Time::frameCount();
  std::vector<int> finished;
  std::vector<std::exception_ptr> errors;
  // By index, re-reading the size: tasks added by a callback run in this same pass.
  for (size_t i = 0; i < frameTaskPool.size(); ++i) {
    if (frameTaskPool[i].startFrame > passFrame) continue;
    if (frameTaskPool[i].type == TaskType::Loop) {
      frameTaskPool[i].startFrame = engine::Time::frameCount() + frameTaskPool[i].deitaFrame;
    } else {
      finished.push_back(frameTaskPool[i].taskId);
    }
    // Copy out: the callback may add or remove tasks and move the pool.
    TaskFunc func = frameTaskPool[i].taskFunc;
    std::any args = frameTaskPool[i].args;
    if (func) {
      try {
        func(args);
      } catch (...) {
        errors.push_back(std::current_exception());
      }
    }
  }
  for (int id : finished) {
    for (size_t i = 0; i < frameTaskPool.size(); ++i) {
      if (frameTaskPool[i].taskId == id && frameTaskPool[i].type == TaskType::Once) {
        frameTaskPool.erase(frameTaskPool.begin() + static_cast<long>(i));
        break;
      }
    }
  }
  LogKept(errors);
}

void TimeManager::ProcessTimeTasks() {
  if (timeTaskPool.empty()) return;
  const double passTime = engine::Time::realtimeSinceStartup();
  std::vector<int> finished;
  std::vector<std::exception_ptr> errors;
  for (size_t i = 0; i < timeTaskPool.size(); ++i) {
    if (passTime < timeTaskPool[i].startTime) continue;
    if (timeTaskPool[i].type == TaskType::Loop) {
      timeTaskPool[i].startTime = engine::Time::realtimeSinceStartup() + timeTaskPool[i].deltaTime;
    } else {
      finished.push_back(timeTaskPool[i].taskId);
    }
    TaskFunc func = timeTaskPool[i].taskFunc;
    std::any args = timeTaskPool[i].args;
    if (func) {
      try {
        func(args);
      } catch (...) {
        errors.push_back(std::current_exception());
      }
    }
  }
  for (int id : finished) {
    for (size_t i = 0; i < timeTaskPool.size(); ++i) {
      if (timeTaskPool[i].taskId == id && timeTaskPool[i].type == TaskType::Once) {
        timeTaskPool.erase(timeTaskPool.begin() + static_cast<long>(i));
        break;
      }
    }
  }
  LogKept(errors);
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
