#pragma once
// MainThreadDispatcher: answers of the outside SDKs may arrive on any thread; they
// are queued here and run on the main thread when the services hub drains the queue,
// once per frame.

#include <functional>

namespace Tavo {

class MainThreadDispatcher {
public:
    // Safe from any thread.
    static void Enqueue(std::function<void()> action);
    // Runs the actions queued before this call, in order (main thread only). Actions
    // queued while running wait for the next drain.
    static void RunQueued();
    static int QueuedCount();
};

}  // namespace Tavo
