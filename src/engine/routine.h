#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/async_operation.h"

namespace engine {

// A cooperative routine: a C++ coroutine that returns Routine and suspends with co_await
// on NextFrame(), WaitForSeconds(s), WaitForSecondsRealtime(s), WaitUntil(pred), an
// AsyncOperationPtr, or another Routine (which then runs to completion first).
// It is started by Component::StartRoutine, runs at once up to its first wait, and is
// advanced by the engine once per frame after Update. It stops with its component.
class Routine {
 public:
  struct promise_type {
    std::function<bool()> wait;                 // ready check; empty = ready
    std::coroutine_handle<promise_type> child;  // nested routine being awaited
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested routine to completion.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) { parent.promise().child = Release(); }
  void await_resume() const noexcept {}

  // Advances a routine (and its nested routines) as far as it can go now.
  // Returns true when it has finished. Errors thrown inside are logged and end it.
  static bool Step(Handle h);

 private:
  Handle handle_;
};

// Awaitable that suspends until a condition holds, checked once per frame.
struct WaitCondition {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(ready); }
  void await_resume() const noexcept {}
};

WaitCondition NextFrame();
WaitCondition WaitForSeconds(float gameSeconds);
WaitCondition WaitForSecondsRealtime(float realSeconds);
WaitCondition WaitUntil(std::function<bool()> predicate);
WaitCondition WaitFor(AsyncOperationPtr operation);

inline WaitCondition operator co_await(AsyncOperationPtr operation) { return WaitFor(std::move(operation)); }

// Identifies a started routine so it can be stopped.
using RoutineId = std::uint64_t;

}  // namespace engine
