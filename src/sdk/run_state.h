#pragma once
// RunState<T>(): the one process-wide T of an SDK stand-in, put back to T{} by every
// Engine::Runtime::Reset, so that each run (a test, a tool's level) starts from an
// SDK that knows nothing yet. T is a type of the stand-in's own (a state record),
// which also keeps the values of two stand-ins apart. RunFlag<Owner>() is the same
// for a single flag (false after every Reset), kept apart by the owning class.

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

template <class Owner>
bool& RunFlag() {
    struct Flag {  // a type of its own for each owner
        bool value = false;
    };
    return RunState<Flag>().value;
}

}  // namespace Sdk
