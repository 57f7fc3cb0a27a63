/*
 * Runs coroutines for behaviours on one shared list of tasks. Start runs a routine at once up to
 * its first wait; from then on the two passes resume it when that wait is over. The Record
 * functions write into the task where to resume and what it waits for, and the passes read this
 * back. A stopped or finished task is first only marked, its frame is freed once it is not
 * executing, and its entry is erased when no pass or Start is walking or using the list.
 */
#include "engine/routine.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace Engine {

namespace detail {
struct RoutineTask {
    int id = 0;
    const Behaviour* owner = nullptr;
    std::string ownerName;
    Routine root;
    // The coroutine to resume, which may be one nested inside root; root owns the frame that is
    // released at the end.
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    int suspendFrame = 0;
    // Pass number at the time of the wait; a task is resumed only in a later pass, so at most once
    // in each.
    int suspendPass = 0;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;  // done, failed or stopped: frame released, entry awaits removal
};
}  // namespace detail

namespace {
using detail::RoutineTask;
using detail::WaitKind;

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    int nextId = 1;
    int pass = 0;
    int depth = 0;  // > 0 while a pass walks the task list
};
SchedulerState& S() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static SchedulerState& s = *new SchedulerState;
    return s;
}

// A routine may stop itself, and a coroutine frame must not be destroyed while it executes. In
// that case only the mark is set, and Resume frees the frame when control comes back.
void Release(RoutineTask* t) {
    if (t->finished && !t->root) return;
    t->finished = true;
    if (!t->running) t->root.Reset();
}

void Compact() {
    SchedulerState& s = S();
    if (s.depth > 0) return;
    std::erase_if(s.tasks,
                  [](const std::unique_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

void Resume(RoutineTask* t) {
    t->running = true;
    // Cleared before resuming, since the routine records its next wait during the call.
    t->kind = WaitKind::None;
    t->leaf.resume();
    t->running = false;
    if (t->finished) t->root.Reset();
}

// Frame times are summed in double while waits are given in float seconds: 0.2f is
// a little more than twelve frames of 1/60 s. Without this slack such a wait would
// end a frame late, or not, depending on rounding.
constexpr double kWaitSlack = 1e-5;

// The frame test makes even a wait of 0 seconds last until the next frame. An Until wait with an
// empty function is never due.
bool IsDue(const RoutineTask& t, int frame, int pass) {
    if (t.finished || t.running || t.suspendPass >= pass) return false;
    switch (t.kind) {
        case WaitKind::NextFrame:
            return frame > t.suspendFrame;
        case WaitKind::Seconds:
            return frame > t.suspendFrame && Time::timeAsDouble() + kWaitSlack >= t.wakeAt;
        case WaitKind::Realtime:
            return frame > t.suspendFrame &&
                   Time::realtimeSinceStartupAsDouble() + kWaitSlack >= t.wakeAt;
        case WaitKind::Until:
            return frame > t.suspendFrame && t.until && t.until();
        default:
            return false;
    }
}
}  // namespace

namespace detail {
void RecordWait(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                std::function<bool()> until) {
    if (!task) return;
    task->leaf = leaf;
    task->kind = kind;
    task->suspendFrame = Time::frameCount();
    task->suspendPass = S().pass;
    task->until = std::move(until);
    // The deadline is absolute: 2 seconds asked for at time 5.0 gives wakeAt 7.0.
    if (kind == WaitKind::Seconds) task->wakeAt = Time::timeAsDouble() + amount;
    if (kind == WaitKind::Realtime) task->wakeAt = Time::realtimeSinceStartupAsDouble() + amount;
}
void RecordLeaf(RoutineTask* task, std::coroutine_handle<> leaf) {
    if (task) task->leaf = leaf;
}
void RecordDone(RoutineTask* task) {
    if (task) task->finished = true;
}
void RecordFailure(RoutineTask* task, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("Routine of " + (task ? task->ownerName : std::string("?")) +
                    " failed: " + what);
    if (task) task->finished = true;
}
}  // namespace detail

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine) return {};
    SchedulerState& s = S();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = s.nextId++;
    t->owner = owner;
    if (owner && owner->gameObject()) t->ownerName = owner->gameObject()->name();
    t->root = std::move(routine);
    t->root.handle().promise().task = t;
    t->leaf = t->root.handle();
    s.tasks.push_back(std::move(task));
    Coroutine handle{t->id};
    // A nested Start or Stop then cannot erase entries, so t is still valid when finished is read
    // below.
    s.depth++;  // keep the entry while it runs its first stretch
    Resume(t);
    s.depth--;
    if (t->finished) {
        Compact();
        return {};
    }
    return handle;
}

void RoutineScheduler::Stop(Coroutine routine) {
    for (auto& t : S().tasks)
        if (t->id == routine.id) Release(t.get());
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    // Tasks started without an owner hold null, so a null argument would otherwise stop all of
    // those.
    if (!owner) return;
    for (auto& t : S().tasks)
        if (t->owner == owner) Release(t.get());
    Compact();
}

bool RoutineScheduler::IsRunning(Coroutine routine) {
    for (auto& t : S().tasks)
        if (t->id == routine.id) return !t->finished;
    return false;
}

int RoutineScheduler::RunningCount() {
    int n = 0;
    for (auto& t : S().tasks)
        n += t->finished ? 0 : 1;
    return n;
}

void RoutineScheduler::ResumeFramePass() {
    SchedulerState& s = S();
    int pass = ++s.pass;
    int frame = Time::frameCount();
    s.depth++;
    // Walks by index because a resumed routine may start another, and the growing vector would
    // invalidate iterators. The new task is reached too, but its suspendPass equals this pass, so
    // it is skipped.
    for (size_t i = 0; i < s.tasks.size(); ++i) {
        RoutineTask* t = s.tasks[i].get();
        if (t->kind != WaitKind::EndOfFrame && IsDue(*t, frame, pass)) Resume(t);
    }
    s.depth--;
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePass() {
    SchedulerState& s = S();
    int pass = ++s.pass;
    s.depth++;
    for (size_t i = 0; i < s.tasks.size(); ++i) {
        RoutineTask* t = s.tasks[i].get();
        // No frame test here: a wait recorded in pass 7 ends in pass 8 of the same frame, while
        // one recorded during pass 8 is left for a later pass.
        if (t->kind == WaitKind::EndOfFrame && !t->finished && !t->running && t->suspendPass < pass)
            Resume(t);
    }
    s.depth--;
    Compact();
}

// nextId is not set back, so a handle from before the reset cannot match a routine started after
// it.
void RoutineScheduler::Reset() {
    SchedulerState& s = S();
    for (auto& t : s.tasks) {
        t->finished = true;
        t->root.Reset();
    }
    s.tasks.clear();
    s.pass = 0;
}

}  // namespace Engine
