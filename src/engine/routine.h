#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   Engine::Routine Blink() {
//       co_await Engine::WaitForSeconds(0.5f);   // scaled game time
//       co_await Engine::NextFrame();            // resume next frame
//       co_await OtherRoutine();                 // run a sub-routine to its end
//   }
//   behaviour->StartCoroutine(Blink());
//
// A routine does nothing until started; StartCoroutine runs it at once up to its
// first wait. The frame loop resumes each waiting routine at most once per wait
// point, and destroys the coroutine frames (unwinding their locals) when the
// routine is stopped or its owner goes. A wait of 0 seconds lasts until the next
// frame. An exception escaping a routine is logged and ends that routine.

#include <exception>
#include <functional>
#include <utility>
#include "engine/coroutine.h"

namespace Engine {

class Behaviour;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Handle to a started routine (for StopCoroutine); 0 means none.
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct RoutineTask;
enum class WaitKind { None, Seconds, Realtime, EndOfFrame, NextFrame, Until };
void RecordWait(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                std::function<bool()> until);
void RecordLeaf(RoutineTask* task, std::coroutine_handle<> leaf);
void RecordDone(RoutineTask* task);
void RecordFailure(RoutineTask* task, std::exception_ptr error);
}  // namespace detail

namespace detail {
struct RoutinePromise;
}

class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(m_handle); }
    Handle handle() const { return m_handle; }
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

namespace detail {

struct WaitAwaiter {
    RoutineTask* task;
    WaitKind kind;
    double amount;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        RecordWait(task, h, kind, amount, std::move(until));
    }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    Routine child;
    RoutineTask* task;
    bool await_ready() const noexcept { return !child.handle() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitForSeconds w) {
        return {task, WaitKind::Seconds, w.seconds, {}};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {task, WaitKind::Realtime, w.seconds, {}};
    }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {task, WaitKind::EndOfFrame, 0.0, {}}; }
    WaitAwaiter await_transform(NextFrame) { return {task, WaitKind::NextFrame, 0.0, {}}; }
    WaitAwaiter await_transform(WaitUntil w) {
        return {task, WaitKind::Until, 0.0, std::move(w.predicate)};
    }
    ChildAwaiter await_transform(Routine&& child) { return {std::move(child), task}; }
};

inline std::coroutine_handle<> ChildAwaiter::await_suspend(std::coroutine_handle<> parent) {
    child.handle().promise().continuation = parent;
    // The analyzer loses track of the promise across the coroutine frame; `task` is
    // always set by the awaiter's constructor.
    child.handle().promise().task = task;  // NOLINT(clang-analyzer-core.uninitialized.Assign)
    RecordLeaf(task, child.handle());
    return child.handle();
}

inline std::coroutine_handle<> FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.error) {
        RecordFailure(p.task, p.error);
        return std::noop_coroutine();
    }
    if (p.continuation) {
        RecordLeaf(p.task, p.continuation);
        return p.continuation;
    }
    RecordDone(p.task);
    return std::noop_coroutine();
}

}  // namespace detail

// The frame loop's side of routines.
class RoutineScheduler {
public:
    // Starts `routine` for `owner` (may be null: then only Stop/Reset end it).
    static Coroutine Start(Behaviour* owner, Routine routine);
    static void Stop(Coroutine routine);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(Coroutine routine);
    static int RunningCount();

    // Resumes routines waiting for a frame or for time (after Update).
    static void ResumeFramePass();
    // Resumes routines waiting for the end of the frame.
    static void ResumeEndOfFramePass();
    static void Reset();
};

}  // namespace Engine
