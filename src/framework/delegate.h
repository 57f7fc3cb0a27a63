#pragma once
// Delegate: a callback that can be compared, as event tables need ("remove the
// callback with the same target and the same method").
//
//   Delegate<void(const std::any&)> d{this, &Widget::OnMerged};  // member function
//   Delegate<void()> f{&FreeFunction};                           // free function
//   auto l = Delegate<void()>::FromCallable([] { ... }, owner);  // any callable
//
// Two member delegates are equal when target and method are equal; a free function
// delegate equals another of the same function; a callable delegate equals only its
// own copies. A delegate bound to an Engine::Object (the member target, or the owner
// of a callable) remembers the object's instance id: once that object is destroyed,
// IsTargetAlive answers false and the tables skip and drop the delegate, so a
// callback never runs on a destroyed widget. Binding and calling do not allocate
// (a callable delegate allocates once, when made).

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/object.h"

namespace Tavo {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
    struct MethodHolder;
    using AnyMethod = void (MethodHolder::*)();

public:
    Delegate() = default;

    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(T* target, R (C::*method)(Args...)) {
        BindMember<C, R (C::*)(Args...)>(static_cast<C*>(target), method);
        m_targetId = ObjectIdOf(target);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(const T* target, R (C::*method)(Args...) const) {
        BindMember<const C, R (C::*)(Args...) const>(static_cast<const C*>(target), method);
        m_targetId = ObjectIdOf(target);
    }
    Delegate(R (*function)(Args...)) : m_function(function) {  // NOLINT: like a pointer
        if (function) m_invoke = &InvokeFunction;
    }

    // Wraps any callable. `owner` (optional) ties the delegate's life to an object.
    template <class F>
    static Delegate FromCallable(F&& callable, const Engine::Object* owner = nullptr) {
        Delegate d;
        d.m_callable = std::make_shared<std::function<R(Args...)>>(std::forward<F>(callable));
        d.m_target = d.m_callable.get();
        d.m_invoke = &InvokeCallable;
        d.m_targetId = owner ? owner->GetInstanceID() : 0;
        return d;
    }

    explicit operator bool() const { return m_invoke != nullptr; }

    // False once the engine object the delegate is bound to has been destroyed.
    bool IsTargetAlive() const { return m_targetId == 0 || Engine::Object::IsAlive(m_targetId); }
    int targetInstanceId() const { return m_targetId; }

    // Calls the bound function. The caller checks IsTargetAlive where the target may
    // have gone; calling an empty delegate is a programming error.
    R operator()(Args... args) const { return m_invoke(*this, std::forward<Args>(args)...); }

    bool operator==(const Delegate& o) const {
        return m_invoke == o.m_invoke && m_target == o.m_target && m_function == o.m_function &&
               std::memcmp(m_method, o.m_method, sizeof m_method) == 0;
    }

private:
    // Large enough for a member pointer of any class (two words in the Itanium ABI).
    static constexpr size_t kMethodSize = sizeof(AnyMethod);

    template <class T>
    static int ObjectIdOf(const T* target) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            return target ? static_cast<const Engine::Object*>(target)->GetInstanceID() : 0;
        else
            return 0;
    }

    template <class C, class M>
    void BindMember(C* target, M method) {
        static_assert(sizeof(M) <= kMethodSize, "member pointer larger than expected");
        if (!target || !method) return;
        m_target = const_cast<void*>(static_cast<const void*>(target));
        std::memcpy(m_method, &method, sizeof(M));
        m_invoke = &InvokeMember<C, M>;
    }

    template <class C, class M>
    static R InvokeMember(const Delegate& d, Args... args) {
        M method;
        std::memcpy(&method, d.m_method, sizeof(M));
        C* target = static_cast<C*>(d.m_target);
        return (target->*method)(std::forward<Args>(args)...);
    }
    static R InvokeFunction(const Delegate& d, Args... args) {
        return d.m_function(std::forward<Args>(args)...);
    }
    static R InvokeCallable(const Delegate& d, Args... args) {
        return (*d.m_callable)(std::forward<Args>(args)...);
    }

    R (*m_invoke)(const Delegate&, Args...) = nullptr;
    void* m_target = nullptr;
    R (*m_function)(Args...) = nullptr;
    alignas(AnyMethod) unsigned char m_method[kMethodSize] = {};
    std::shared_ptr<std::function<R(Args...)>> m_callable;
    int m_targetId = 0;
};

}  // namespace Tavo
