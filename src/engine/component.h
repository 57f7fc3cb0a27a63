#pragma once
// Components and behaviours. A behaviour receives the engine hooks with the usual
// semantics: Awake once when its object is first active, OnEnable/OnDisable as it
// enters and leaves "active and enabled", Start before its first Update, and
// OnDestroy when it goes (only if it was awoken).

#include "engine/object.h"
#include "engine/routine.h"

namespace Engine {

class GameObject;
class Transform;

class Behaviour;

// Moves on whenever something that shows or hides a drawing changes: an object's
// active state in the hierarchy, a behaviour's enabled flag, a renderer's layer.
// Walks over every renderer for the visible ones may skip while it stands still.
uint64_t VisibilityStamp();
void AdvanceVisibilityStamp();

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    // This component as a behaviour, or null: a virtual call instead of a dynamic_cast
    // on the paths that activate and destroy whole trees.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Removes this component from its object (the transform cannot be removed).
    void DestroyNow() override;

private:
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;
    Behaviour* AsBehaviour() override { return this; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Called once, the first time the object is active (after the whole scene or
    // template it belongs to has been built).
    virtual void Awake() {}
    // Called whenever the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    // Called once before the first Update of an active and enabled behaviour.
    virtual void Start() {}
    // Called every frame while active and enabled, after Start.
    virtual void Update() { m_unusedHooks |= kUpdateHook; }
    // Called every frame after all Updates, routines and tweens.
    virtual void LateUpdate() { m_unusedHooks |= kLateUpdateHook; }
    // Called once per fixed time step (zero or more times a frame).
    virtual void FixedUpdate() { m_unusedHooks |= kFixedUpdateHook; }
    // Called when the behaviour stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    // Called when the behaviour is destroyed, if it was ever awoken.
    virtual void OnDestroy() {}
    // Called on every active and enabled behaviour when the application pauses (true)
    // or resumes (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Called on every active and enabled behaviour before the application quits.
    virtual void OnApplicationQuit() {}

    // Runs the routine at once until its first wait; it is resumed by the frame loop
    // and stopped when this behaviour's object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Runtime;
    void SyncActivation(bool objectActive);
    void CallAwake();
    // On leaving for good: OnDisable if it was delivered, then OnDestroy if awoken.
    void SendDestroyHooks();

    bool m_enabled = true;
    bool m_awakeCalled = false;
    bool m_enableDelivered = false;
    bool m_startCalled = false;
    // Place in each of the frame loop's lists (all, fixed update, update, late update).
    int m_registryIndex[4] = {-1, -1, -1, -1};
    // The base per-frame hooks only note here that they are not overridden, so the
    // frame loop stops calling them; overrides therefore never call the base hook.
    enum : unsigned char { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4 };
    unsigned char m_unusedHooks = 0;
};

}  // namespace Engine
