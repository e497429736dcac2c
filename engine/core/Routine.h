// Timed routines: C++20 coroutines started on a component. A routine suspends with
//   co_await WaitForSeconds{s};          // scaled time: never ends while the time scale is 0
//   co_await WaitForSecondsRealtime{s};  // real time
//   co_await NextFrame{};                // resumes on the next frame
//   co_await WaitUntil{[&] { return ...; }};
//   co_await OtherRoutine();             // runs a nested routine to its end
// A routine ends when its object is destroyed or deactivated, when stopped by handle, or when it
// throws (the error is logged with its object's name).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

enum class WaitKind { None, Frame, Scaled, Real, Until, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;  // a nested routine being awaited

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The world catches it around resume(), logs it with the object's name and ends the
    // routine (a routine that throws is at its final suspend point, so it can be freed).
    void unhandled_exception() { throw; }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine&& nested);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Identifies a started routine; stopping an ended routine is harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace eng
