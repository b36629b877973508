#pragma once
// Timed sequences: a component's resumable routine, written top to bottom as a C++20
// coroutine.
//
//   TimedSequence Countdown() {
//     text->Set("3");
//     co_await WaitSeconds(1);      // scaled game time: frozen while the time scale is 0
//     text->Set("2");
//     co_await WaitEndOfFrame();    // after this frame's immediate-mode passes
//     co_await WaitNextFrame();
//   }
//   StartSequence("countdown", Countdown());
//
// Contract:
//  - Starting a sequence runs its first step at once, before the starter continues.
//  - A wait never ends in the frame it began (but WaitEndOfFrame does, at frame end).
//  - A missing reference inside a step ends the whole sequence silently.
//  - A sequence belongs to the component that started it and ends with it. Stopping by
//    name stops every running sequence of that name on that component only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace tr {

class SequenceScheduler;

enum class WaitKind { None, ScaledSeconds, UnscaledSeconds, EndOfFrame, NextFrame };

class TimedSequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;           // clock value at which the wait ends
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    SequenceScheduler* scheduler = nullptr;
    std::exception_ptr error;

    TimedSequence get_return_object() {
      return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedSequence() = default;
  explicit TimedSequence(Handle h) : handle_(h) {}
  TimedSequence(TimedSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TimedSequence& operator=(TimedSequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  TimedSequence(const TimedSequence&) = delete;
  TimedSequence& operator=(const TimedSequence&) = delete;
  ~TimedSequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
// Records the wait in the promise; the scheduler resumes the sequence when it is over.
void BeginWait(TimedSequence::promise_type& p, WaitKind kind, double seconds);
}  // namespace detail

struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const {
    detail::BeginWait(h.promise(), WaitKind::ScaledSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const {
    detail::BeginWait(h.promise(), WaitKind::UnscaledSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const { detail::BeginWait(h.promise(), WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const { detail::BeginWait(h.promise(), WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

}  // namespace tr
