// Routine: a C++20 coroutine that runs across frames on a component, like a game engine's
// coroutines. Inside one:
//   co_await NextFrame{};          resumes on the next frame
//   co_await Seconds{t};           after t seconds of scaled game time
//   co_await RealSeconds{t};       after t seconds of real time
//   co_await WaitUntil{pred};      on the first frame pred() is true
//   co_await someRequest;          when an AsyncOperation (file request, resource load) is done
//   co_await OtherRoutine();       runs the other routine to its end first
// Routines are started with Component::StartCoroutine and resumed by the engine after Update.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/routine/CoroutineSupport.h"

namespace engine {

using RoutineHandle = int;  // 0 is "no routine"

class AsyncOperation;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, Predicate, Operation, Child };
  Kind kind = Kind::None;
  long long frame = 0;  // the frame it suspended in: it resumes in a later one
  double until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    coro::coroutine_handle<promise_type> child;  // owned; set while waiting for a nested routine
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

  // co_await of a routine inside another: the child runs first.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent) {
    parent.promise().wait = {};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    parent.promise().child = release();
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct RealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
