#pragma once
// Controllers: process-wide registry of controllers by type. Get never creates
// anything and answers null for an unregistered type or a destroyed controller.

#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "framework/cached_ref.h"

namespace Tavo {

class Controllers {
public:
    template <class T>
    static void Add(T* controller) {
        if (!controller) Engine::Debug::LogError("add null controller");
        Entry e;
        e.ptr = controller;
        e.objectId = InstanceIdOf(controller);
        Dict()[typeid(T)] = e;
    }

    template <class T>
    static T* Get() {
        auto it = Dict().find(typeid(T));
        if (it == Dict().end() || !it->second.ptr) return nullptr;
        if (it->second.objectId != 0 && !Engine::Object::IsAlive(it->second.objectId))
            return nullptr;
        return static_cast<T*>(it->second.ptr);
    }

    static void Clear() { Dict().clear(); }

private:
    struct Entry {
        void* ptr = nullptr;
        int objectId = 0;
    };
    static std::unordered_map<std::type_index, Entry>& Dict() {
        static std::unordered_map<std::type_index, Entry> d;
        // Tests start every case from an empty registry.
        static const bool resetHook = [] {
            Engine::Runtime::AddResetHook([] { Controllers::Clear(); });
            return true;
        }();
        (void)resetHook;
        return d;
    }
};

}  // namespace Tavo
