#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace freerun {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds } kind = Kind::NextFrame;
    float seconds = 0;
};

/// A routine of a component, written as a C++20 coroutine returning Routine:
///     Routine Loader::loading() { ...; co_await nextFrame(); ...; co_await waitSeconds(0.1f); }
/// Start it with Component::startRoutine; it runs up to its first wait at once.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// The awaitable behind nextFrame() and waitSeconds().
struct RoutineAwait {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

/// Resume on the next frame (also while the time scale is 0).
inline RoutineAwait nextFrame() { return {{RoutineWait::Kind::NextFrame, 0}}; }
/// Resume once `seconds` of scaled time have passed (held while the time scale is 0).
inline RoutineAwait waitSeconds(float seconds) {
    return {{RoutineWait::Kind::ScaledSeconds, seconds}};
}

}  // namespace freerun
