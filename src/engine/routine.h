// Timed routines: C++20 coroutines owned by a behaviour. The body reads as a
// sequence of steps separated by `co_await seconds(t)`, waits in game time.
//
//   Routine Spawner::spawnCycle() { co_await seconds(period); release(); }
//   ... startRoutine(spawnCycle());   // runs up to the first wait at once
//
// Keep bodies plain: no co_await inside an expression that also builds a
// capturing lambda (g++ 12 miscompiles some of those).
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace horde {

class Routine {
 public:
  struct promise_type {
    double resumeAt = 0;  // game time at which the current wait ends
    bool waiting = false;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from a pool: thousands of routines start and end every
    // frame in a busy scene.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitable wait of `seconds` of game time (scaled by the time scale).
struct Wait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline Wait seconds(float s) { return Wait{s}; }

}  // namespace horde
