#pragma once
// Pool: process-wide registry of shared objects by type (groups, screens,
// configuration, plain data records). Get of a plain record nobody set creates a
// default one and keeps returning it; scene objects are never created here, and a
// scene object that has been destroyed answers null.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "framework/cached_ref.h"
#include "framework/type_name.h"

namespace Tavo {

class Pool {
public:
    // Stores a scene object (or any object owned elsewhere) under T.
    template <class T>
    static void Set(T* t) {
        if (!t) {
            Engine::Debug::LogError("Cannot set null object to Pool");
            return;
        }
        Store(typeid(T), CachedRef::Borrow(t));
    }
    // Stores an object the Pool keeps alive (plain data records).
    template <class T>
    static void Set(std::shared_ptr<T> t) {
        if (!t) {
            Engine::Debug::LogError("Cannot set null object to Pool");
            return;
        }
        Store(typeid(T), CachedRef::Own(std::move(t)));
    }

    // Stores `obj` under the runtime type `type`, which must be the object's own most
    // derived type (a screen registering itself as what it really is). A null `obj`
    // is stored too: Get of that type then answers null (and creates nothing) until
    // something else is set.
    template <class T>
    static void Set(const std::type_info& type, T* obj) {
        if (!obj) {
            Store(type, CachedRef::BorrowAs(type, nullptr, 0));
            return;
        }
        void* target = obj;
        if constexpr (std::is_polymorphic_v<T>) {
            if (typeid(*obj) != type) {
                Engine::Debug::LogError("Pool: object is not a " + DemangledTypeName(type));
                return;
            }
            target = dynamic_cast<void*>(obj);
        } else {
            if (typeid(T) != type) {
                Engine::Debug::LogError("Pool: object is not a " + DemangledTypeName(type));
                return;
            }
        }
        Store(type, CachedRef::BorrowAs(type, target, InstanceIdOf(obj)));
    }

    template <class T>
    static T* Get() {
        // The board asks for the same few types thousands of times a frame: each type
        // remembers its answer until the registry next changes (a type lookup hashes
        // and compares type names). A remembered scene object is still checked for
        // life on every call, as the entry itself would be.
        static Remembered remembered;
        if (remembered.generation == s_Generation) return remembered.Answer<T>();
        auto& dict = Dict();
        auto it = dict.find(typeid(T));
        if (it != dict.end()) {
            remembered = {s_Generation, it->second.template As<T>(), it->second.ObjectId()};
            return remembered.Answer<T>();
        }
        if constexpr (std::is_base_of_v<Engine::Object, T> || !std::is_default_constructible_v<T>) {
            remembered = {s_Generation, nullptr, 0};
            return nullptr;
        } else {
            auto created = std::make_shared<T>();
            T* raw = created.get();
            Store(typeid(T), CachedRef::Own(std::move(created)));
            return raw;
        }
    }

    template <class T>
    static bool Has() {
        return Dict().count(typeid(T)) != 0;
    }

    template <class T>
    static void SetCreate(std::function<std::shared_ptr<T>()> factory) {
        Factories()[typeid(T)] = [f = std::move(factory)]() -> std::shared_ptr<void> {
            return f();
        };
    }
    // A fresh object from the stored factory, or a default one; never stored.
    template <class T>
    static std::shared_ptr<T> GetCreate() {
        auto it = Factories().find(typeid(T));
        if (it != Factories().end()) return std::static_pointer_cast<T>(it->second());
        return std::make_shared<T>();
    }

    static void ClearAll() {
        ClearAllSingle();
        ClearAllCreate();
    }
    static void ClearAllSingle() {
        ++s_Generation;
        Dict().clear();
    }
    static void ClearAllCreate() { Factories().clear(); }

private:
    // What Get<T> last answered, valid while the registry's generation stays.
    struct Remembered {
        std::uint64_t generation = 0;
        void* target = nullptr;
        int objectId = 0;
        template <class T>
        T* Answer() const {
            if (objectId != 0 && !Engine::Object::IsAlive(objectId)) return nullptr;
            return static_cast<T*>(target);
        }
    };
    // Bumped by every change of the registry.
    static inline std::uint64_t s_Generation = 1;

    static void Store(std::type_index type, CachedRef entry) {
        ++s_Generation;
        auto& dict = Dict();
        auto it = dict.find(type);
        if (it != dict.end() && it->second.IsOwning())
            Retired().push_back(it->second.ReleaseOwned());
        dict.insert_or_assign(type, std::move(entry));
    }
    static std::unordered_map<std::type_index, CachedRef>& Dict() {
        static std::unordered_map<std::type_index, CachedRef> d;
        // Tests start every case from an empty registry.
        static const bool resetHook = [] {
            Engine::Runtime::AddResetHook([] {
                ClearAll();
                Retired().clear();
            });
            return true;
        }();
        (void)resetHook;
        return d;
    }
    static std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>>&
    Factories() {
        static std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> f;
        return f;
    }
    // Replaced records stay alive: callers may still hold a pointer from this frame.
    static std::vector<std::shared_ptr<void>>& Retired() {
        static std::vector<std::shared_ptr<void>> r;
        return r;
    }
};

}  // namespace Tavo
