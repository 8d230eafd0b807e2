// Timed sequences: C++20 coroutines owned by a component and driven by the frame loop.
//
//   Coroutine Blink() {
//     co_await WaitForSeconds{0.5f};      // scaled time
//     co_await NextFrame{};               // resume in the next frame
//     co_await EndOfFrame{};              // resume after rendering of this frame
//     co_await WaitUntil{[&] { return done; }};
//     co_await OtherSequence();           // run a nested sequence to its end
//   }
//   StartCoroutine(Blink());
//
// A sequence runs at once up to its first wait. It stops (its frame is destroyed) when its
// owner is destroyed or the owner's object becomes inactive; from the moment Destroy marks the
// owner, its object or any object above it, the sequence never resumes, although the owner is
// freed only at the frame's end. Re-check handles after each await.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace jw {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Condition };

class Coroutine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    long long waitFrame = 0;   // frame in which the wait began
    double waitUntil = 0.0;    // for the two timed waits
    std::function<bool()> condition;
    bool conditionNegated = false;
    std::coroutine_handle<promise_type> child;  // nested sequence being awaited
    std::exception_ptr error;

    ~promise_type() {
      if (child) child.destroy();
    }
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(const WaitForSeconds& w);
    std::suspend_always await_transform(const WaitForSecondsRealtime& w);
    std::suspend_always await_transform(const WaitUntil& w);
    std::suspend_always await_transform(const WaitWhile& w);

    struct ChildAwaiter {
      std::coroutine_handle<promise_type> childHandle;
      bool await_ready() const noexcept { return !childHandle; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        parent.promise().waitKind = WaitKind::None;
        parent.promise().child = childHandle;
        return childHandle;  // run the nested sequence at once
      }
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Coroutine&& nested);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle(h) {}
  Coroutine(Coroutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle) handle.destroy();
  }

  Handle Release() { return std::exchange(handle, {}); }

 private:
  Handle handle;
};

// Identifies a started sequence so it can be stopped; 0 is none.
using CoroutineId = unsigned long long;

}  // namespace jw
