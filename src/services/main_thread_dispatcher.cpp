/*
 * Hands work from other threads to the main thread through one mutex-guarded list, which an engine
 * reset empties.
 */
#include "services/main_thread_dispatcher.h"

#include <mutex>
#include <vector>

#include "engine/runtime.h"

namespace Tavo {
namespace {
struct Queue {
    std::mutex lock;  // SDK threads push while the main thread drains
    std::vector<std::function<void()>> actions;
};
Queue& Q() {
    static Queue q;
    // A static initialiser runs once, so the reset hook is added a single time, on first use of
    // the queue.
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] {
            std::lock_guard guard(Q().lock);
            Q().actions.clear();
        });
        return true;
    }();
    (void)hooked;
    return q;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    q.actions.push_back(std::move(action));
}

void MainThreadDispatcher::RunQueued() {
    std::vector<std::function<void()>> batch;
    {
        Queue& q = Q();
        std::lock_guard guard(q.lock);
        // Swapping the list out lets the actions run without the lock; an action that enqueues
        // another would otherwise deadlock on this non-recursive mutex.
        batch.swap(q.actions);
    }
    for (auto& action : batch)
        action();
}

int MainThreadDispatcher::QueuedCount() {
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    return static_cast<int>(q.actions.size());
}

}  // namespace Tavo
