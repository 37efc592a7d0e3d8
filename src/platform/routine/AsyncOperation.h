// AsyncOperation: something that completes on a later frame (a file request, a resource load,
// a scene load). Routines can co_await a shared_ptr to one; callers can also poll isDone or
// register a completion callback, which runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/time/Time.h"

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  // Runs at completion, or at once when already done.
  void OnCompleted(std::function<void()> callback);

 protected:
  void SetProgress(float p) { progress_ = p; }
  // Marks the operation done and runs its callbacks.
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0;
  std::vector<std::function<void()>> callbacks_;
};

template <class T>
struct OperationAwaiter {
  std::shared_ptr<T> op;
  bool await_ready() const { return !op || op->isDone(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Operation;
    h.promise().wait.frame = Time::frameCount();
    h.promise().wait.operation = op;
  }
  std::shared_ptr<T> await_resume() const { return op; }
};

template <class T>
  requires std::is_base_of_v<AsyncOperation, T>
OperationAwaiter<T> operator co_await(std::shared_ptr<T> op) {
  return OperationAwaiter<T>{std::move(op)};
}

}  // namespace engine
