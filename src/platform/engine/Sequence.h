#pragma once
// Timed sequences: C++20 coroutines run by the world on behalf of a component.
//
//   rh::Sequence DoorSequence(float t) {
//     hideOpenButton();
//     co_await rh::waitSeconds(t);   // scaled time: frozen while the time scale is 0
//     showCloseButton();
//   }
//   startSequence(DoorSequence(3));
//
// A sequence ends with its component (and so with its object and its scene).
#include <coroutine>
#include <exception>

namespace rh {

struct Wait {
  enum class Kind { Seconds, UnscaledSeconds, Frame, EndOfFrame };
  Kind kind = Kind::Frame;
  double seconds = 0;
};

class Sequence {
 public:
  struct promise_type {
    Wait wait;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed (0: the next frame).
inline WaitAwaiter waitSeconds(double seconds) { return {{Wait::Kind::Seconds, seconds}}; }
// Resumes once `seconds` of real time have passed, also while the game is frozen.
inline WaitAwaiter waitUnscaledSeconds(double seconds) { return {{Wait::Kind::UnscaledSeconds, seconds}}; }
inline WaitAwaiter nextFrame() { return {{Wait::Kind::Frame, 0}}; }
// Resumes after this frame's after-frame work, before objects are destroyed.
inline WaitAwaiter endOfFrame() { return {{Wait::Kind::EndOfFrame, 0}}; }

}  // namespace rh
