#pragma once
// Base of everything that lives in a scene: a unique, increasing instance id, a
// name, and the live-object table behind weak handles. Destroy is deferred to the
// end of the frame, as engines do; DestroyImmediate is for tools and tests.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_instanceId; }
    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Destroy at the end of the frame (or `delaySeconds` of scaled time later).
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    // Keep a scene root alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    static bool IsAlive(int instanceId);
    static Object* FindByInstanceID(int instanceId);
    // Objects alive now (game objects and components), for checks that nothing leaks.
    static std::size_t LiveCount();
    bool isDestroyPending() const { return m_destroyPending; }

    // Contract: called once by the destroy machinery; tears the object down.
    virtual void DestroyNow() {}

protected:
    void MarkDestroyPending() { m_destroyPending = true; }

private:
    friend class Runtime;
    int m_instanceId;
    std::string m_name;
    bool m_destroyPending = false;
};

// A handle that answers nullptr once its target is gone (ids are never reused).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target)  // NOLINT: implicit like a pointer
        : m_id(target ? static_cast<const Object*>(target)->GetInstanceID() : 0), m_ptr(target) {}
    T* Get() const { return (m_id != 0 && Object::IsAlive(m_id)) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int id() const { return m_id; }
    bool operator==(const WeakRef& o) const { return m_id == o.m_id; }

private:
    int m_id = 0;
    T* m_ptr = nullptr;
};

}  // namespace Engine
