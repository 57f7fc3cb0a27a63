/*
 * Turns changes of an object's active state and a behaviour's enabled flag into hook calls.
 * SyncActivation is the centre: it compares the state wanted now with the one last delivered and
 * sends only the difference, so repeating a call with the same state sends nothing twice. Hooks go
 * out through Runtime::Invoke, and SendDestroyHooks closes the sequence when a behaviour goes for
 * good.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace Engine {

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

void Component::DestroyNow() {
    if (m_gameObject && m_gameObject->transform() != this) m_gameObject->RemoveComponent(this);
}

Behaviour::Behaviour() {
    Runtime::RegisterBehaviour(this);
}

Behaviour::~Behaviour() {
    RoutineScheduler::StopAll(this);
    Runtime::UnregisterBehaviour(this);
}

namespace {
uint64_t g_visibilityStamp = 0;
}  // namespace

uint64_t VisibilityStamp() {
    return g_visibilityStamp;
}

void AdvanceVisibilityStamp() {
    ++g_visibilityStamp;
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    AdvanceVisibilityStamp();
    if (!gameObject()) return;
    // With a batch open the object is only noted; otherwise the hooks run before SetEnabled
    // returns.
    if (ActivationBatch::IsOpen())
        ActivationBatch::Note(gameObject());
    else
        SyncActivation(gameObject()->activeInHierarchy());
}

bool Behaviour::isActiveAndEnabled() const {
    // The delivered flag keeps this false during Awake, when the object is already active but
    // OnEnable is still to come.
    return m_enabled && m_enableDelivered && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::CallAwake() {
    // Set before the hook, so that a nested SyncActivation caused by Awake does not call it again.
    m_awakeCalled = true;
    Runtime::Invoke(this, "Awake", [this] { Awake(); });
}

void Behaviour::SyncActivation(bool objectActive) {
    // Awake depends on the object alone: a disabled behaviour on an active object is still awoken.
    if (objectActive && !m_awakeCalled) {
        CallAwake();
        // Awake may have changed the object's state; follow what holds now.
        objectActive = gameObject() && gameObject()->activeInHierarchy();
    }
    bool shouldRun = objectActive && m_enabled;
    if (shouldRun && !m_enableDelivered) {
        // Flipped before the hook runs, so a nested call sees the new state: if OnEnable disables
        // its own behaviour outside a batch, OnDisable is sent from inside that call.
        m_enableDelivered = true;
        Runtime::NoteRunState(this);
        if (!m_startCalled) Runtime::QueueStart(this);
        Runtime::Invoke(this, "OnEnable", [this] { OnEnable(); });
    } else if (!shouldRun && m_enableDelivered) {
        m_enableDelivered = false;
        Runtime::NoteRunState(this);
        Runtime::Invoke(this, "OnDisable", [this] { OnDisable(); });
    }
    // Only an inactive object stops the routines; disabling just the behaviour leaves them
    // running.
    if (!objectActive) RoutineScheduler::StopAll(this);
}

void Behaviour::SendDestroyHooks() {
    if (m_enableDelivered) {
        m_enableDelivered = false;
        Runtime::NoteRunState(this);
        Runtime::Invoke(this, "OnDisable", [this] { OnDisable(); });
    }
    if (m_awakeCalled) Runtime::Invoke(this, "OnDestroy", [this] { OnDestroy(); });
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (gameObject() ? gameObject()->name() : std::string()) + "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine routine) {
    RoutineScheduler::Stop(routine);
}
void Behaviour::StopAllCoroutines() {
    RoutineScheduler::StopAll(this);
}

}  // namespace Engine
