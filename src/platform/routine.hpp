// Routines: C++20 coroutines that wait across frames.
//
//   Routine blink(Ref<GameObject> lamp) {
//       while (true) {
//           lamp->setActive(!lamp->activeSelf());
//           co_await seconds(0.5);
//       }
//   }
//   component.startRoutine(blink(lamp));
//
// A Routine starts lazily and is move-only; the scheduler owns the routines started on
// components and resumes them after the frame's updates. Awaitables:
//   seconds(s)    resume once scene time has advanced by s (s <= 0: the next frame)
//   nextFrame()   resume in the next frame
//   endOfFrame()  resume after this frame has been rendered
//   an Async<T>   resume once the asynchronous answer arrived (web requests, bundle loads, ...)
//   a Routine     run it as a sub-routine and resume when it finishes; its exception is
//                 rethrown at the await
// A sub-routine starting and one finishing hand over through the scheduler's resume loop rather
// than by calling each other, so a routine runs at one stack depth however many sub-routines it
// awaits in turn or nested, whatever the compiler makes of symmetric transfer (unoptimised builds
// do not turn it into tail calls).
// Routines interleave only at their waits. A routine stops for good when its component's object
// becomes inactive or is destroyed: its frame is destroyed at its current wait.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace brindle {

struct RoutineState;

namespace detail {
// Makes `next` what the scheduler resumes at once. False when no scheduler runs the routine
// (resumed by hand): the caller transfers to `next` directly.
bool handOver(RoutineState* state, std::coroutine_handle<> next) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        RoutineState* state = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                if (!next || detail::handOver(h.promise().state, next)) return std::noop_coroutine();
                return next;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    struct SubRoutineAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().continuation = parent;
            child.promise().state = parent.promise().state;
            if (detail::handOver(child.promise().state, child)) return std::noop_coroutine();
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    SubRoutineAwaiter operator co_await() const& noexcept { return {handle_}; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Shared state of an asynchronous answer, completed on the main thread by a backend.
class AsyncStateBase {
  public:
    virtual ~AsyncStateBase() = default;
    bool ready() const { return ready_; }

  protected:
    bool ready_ = false;
};

template <class T>
class AsyncState : public AsyncStateBase {
  public:
    void complete(T value) {
        value_ = std::move(value);
        ready_ = true;
    }
    // The answer once ready(); before, there is none to read (std::bad_optional_access).
    const T& value() const { return value_.value(); }
    T& value() { return value_.value(); }

  private:
    std::optional<T> value_;  // no default answer: a result type has no value before it is made
};

// What a wait is waiting for; the scheduler checks it each frame.
struct WaitCondition {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Async };
    Kind kind = Kind::None;
    double untilTime = 0;  // Seconds
    uint64_t frame = 0;    // NextFrame: resume in this frame or later; EndOfFrame: this frame's end
    std::shared_ptr<AsyncStateBase> async;
};

namespace detail {
// Records the wait on the routine's root state and remembers which frame to resume.
void suspendOn(Routine::Handle h, WaitCondition condition);
double currentTime();
uint64_t currentFrame();
}  // namespace detail

struct SecondsAwaiter {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        WaitCondition c;
        if (duration > 0) {
            c.kind = WaitCondition::Kind::Seconds;
            c.untilTime = detail::currentTime() + duration;
        } else {
            c.kind = WaitCondition::Kind::NextFrame;
            c.frame = detail::currentFrame() + 1;
        }
        detail::suspendOn(h, std::move(c));
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, {WaitCondition::Kind::NextFrame, 0, detail::currentFrame() + 1, nullptr});
    }
    void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, {WaitCondition::Kind::EndOfFrame, 0, detail::currentFrame(), nullptr});
    }
    void await_resume() const noexcept {}
};

inline SecondsAwaiter seconds(double s) {
    return {s};
}
inline NextFrameAwaiter nextFrame() {
    return {};
}
inline EndOfFrameAwaiter endOfFrame() {
    return {};
}

// An answer that arrives later. Copyable handle; awaiting it yields a copy of the value.
template <class T>
class Async {
  public:
    Async() : state_(std::make_shared<AsyncState<T>>()) {}
    explicit Async(std::shared_ptr<AsyncState<T>> s) : state_(std::move(s)) {}
    static Async ready(T value) {
        Async a;
        a.state_->complete(std::move(value));
        return a;
    }
    bool isDone() const { return state_->ready(); }
    const T& value() const { return state_->value(); }
    void complete(T value) const { state_->complete(std::move(value)); }
    const std::shared_ptr<AsyncState<T>>& state() const { return state_; }

    struct Awaiter {
        std::shared_ptr<AsyncState<T>> state;
        bool await_ready() const noexcept { return state->ready(); }
        void await_suspend(Routine::Handle h) const {
            detail::suspendOn(h, {WaitCondition::Kind::Async, 0, 0, state});
        }
        // A copy: the awaited Async may be a temporary whose state goes with the expression.
        T await_resume() const { return state->value(); }
    };
    Awaiter operator co_await() const noexcept { return {state_}; }

  private:
    std::shared_ptr<AsyncState<T>> state_;
};

}  // namespace brindle
