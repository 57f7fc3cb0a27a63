#pragma once
// CachedRef: one entry of a lookup cache or registry. It keeps a pointer together
// with the type it was stored as and, when the target is an engine object, its
// instance id, so that a destroyed target is never handed out. It may also own its
// target (plain records created by the cache).

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/object.h"

namespace Tavo {

// The instance id of `target` when it is an engine object, else 0.
template <class T>
int InstanceIdOf(const T* target) {
    if (!target) return 0;
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return static_cast<const Engine::Object*>(target)->GetInstanceID();
    } else if constexpr (std::is_polymorphic_v<T>) {
        auto* object = dynamic_cast<const Engine::Object*>(target);
        return object ? object->GetInstanceID() : 0;
    } else {
        return 0;
    }
}

class CachedRef {
public:
    CachedRef() = default;

    // Refers to an object owned elsewhere (may be null: a cached "nothing").
    template <class T>
    static CachedRef Borrow(T* target) {
        CachedRef r;
        r.m_ptr = const_cast<void*>(static_cast<const void*>(target));
        r.m_type = typeid(T);
        r.m_objectId = InstanceIdOf(target);
        return r;
    }
    // Refers to `target` stored as the runtime type `type` (the caller has checked
    // that the object is one).
    static CachedRef BorrowAs(const std::type_info& type, void* target, int objectId) {
        CachedRef r;
        r.m_ptr = target;
        r.m_type = type;
        r.m_objectId = objectId;
        return r;
    }
    // Refers to an object that this entry keeps alive.
    template <class T>
    static CachedRef Own(std::shared_ptr<T> target) {
        CachedRef r = Borrow(target.get());
        r.m_owned = std::move(target);
        return r;
    }

    // The target as T; null when stored as another type, when nothing was stored, or
    // when the engine object it named has been destroyed.
    template <class T>
    T* As() const {
        if (m_type != typeid(T) || IsStale()) return nullptr;
        return static_cast<T*>(m_ptr);
    }
    // True when it named an engine object that no longer exists.
    bool IsStale() const { return m_objectId != 0 && !Engine::Object::IsAlive(m_objectId); }
    bool IsOwning() const { return m_owned != nullptr; }
    // The engine object it names (0: none, or a plain record).
    int ObjectId() const { return m_objectId; }
    std::shared_ptr<void> ReleaseOwned() { return std::move(m_owned); }

private:
    void* m_ptr = nullptr;
    std::type_index m_type = typeid(void);
    int m_objectId = 0;
    std::shared_ptr<void> m_owned;
};

}  // namespace Tavo
