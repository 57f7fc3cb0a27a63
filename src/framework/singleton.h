#pragma once
// Singleton<T>: a self-creating single instance for behaviours that do not live
// under the EventController. Derive as `class Foo : public Singleton<Foo>`.
// Instance finds an existing T in the loaded scenes or makes an object named
// "(singleton) " + T's full name that survives scene loads. Once the instance is
// destroyed (at shutdown) Instance answers null instead of making a new one. A T
// that overrides OnDestroy must call Singleton<T>::OnDestroy.

#include <mutex>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/base_behaviour.h"
#include "framework/type_name.h"

namespace Tavo {

template <class T>
class Singleton : public BaseBehaviour {
public:
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> lock(s_Lock);
        InstallResetHook();
        if (T* known = s_Instance.Get()) return known;
        T* found = Engine::FindObjectOfType<T>();
        if (!found) {
            Engine::GameObject* object = Engine::GameObject::Create("(singleton) " + TypeName<T>());
            found = object->AddComponent<T>();
            Engine::Object::DontDestroyOnLoad(object);
        }
        s_Instance = found;
        return found;
    }
    static T* instance() { return Instance(); }

    // Set once the instance is destroyed; late callers during shutdown get null.
    static inline bool applicationIsQuitting = false;

    void OnDestroy() override {
        InstallResetHook();
        T* known = s_Instance.Get();
        if (!known || known == static_cast<T*>(this)) applicationIsQuitting = true;
    }

private:
    static void InstallResetHook() {
        static const bool installed = [] {
            // Tests start every case with no instance and a running application.
            Engine::Runtime::AddResetHook([] {
                s_Instance = {};
                applicationIsQuitting = false;
            });
            return true;
        }();
        (void)installed;
    }

    static inline Engine::WeakRef<T> s_Instance;
    static inline std::mutex s_Lock;
};

}  // namespace Tavo
