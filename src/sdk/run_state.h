#pragma once
// RunState<T>(): the one process-wide T of an SDK stand-in, put back to T{} by every
// Engine::Runtime::Reset, so that each run (a test, a tool's level) starts from an
// SDK that knows nothing yet. T is a type of the stand-in's own (a state record or a
// small wrapper around a flag), which also keeps the values of two stand-ins apart.

#include "engine/runtime.h"

namespace Sdk {

template <class T>
T& RunState() {
    static T value{};
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] { value = T{}; });
        return true;
    }();
    (void)hooked;
    return value;
}

}  // namespace Sdk
