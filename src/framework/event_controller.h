#pragma once
// EventController: the scene's single live controller. It owns the controller bus
// and the start-up and forwarding of the lifecycle calls:
//   - start-up (engine Awake): instance check, persistence, static container,
//     LocateController / LocateGroup, consent gate, InitFromAwake (collect the
//     listener and lifecycle arrays, BehaviourAwake);
//   - engine Start: BehaviourStart;
//   - every frame: BehaviourUpdate / BehaviourFixedUpdate / BehaviourLateUpdate;
//     pause and quit: BehaviourPauseApp / BehaviourQuitApp;
//   - the controller bus: RaiseEvent, RaiseEventLocal, RaiseEventDelay.
// Participants are collected from the direct children and grandchildren of two roots
// (the static container's `staticControllersParent`, then this object), in tree
// order; deeper objects are never looked at.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "framework/event_listener.h"
#include "framework/event_param.h"
#include "framework/lifecycle_events.h"
#include "framework/static_objects_container.h"

namespace Tavo {

class EventController : public Engine::Behaviour {
public:
    // --- Controller bus ---
    // Hands `param` to the live controller; nothing when none is live. Listeners see
    // it read-only, so no copy is needed and a raise allocates nothing, whatever
    // the payload holds (screens raise every frame).
    static void RaiseEvent(std::string_view gameEvent, const EventParam& param = {});
    // Raises `gameEvent` after `timeDelay` seconds of scaled game time on the live
    // controller; never raised if the controller that started the wait is destroyed.
    static void RaiseEventDelay(float timeDelay, std::string_view gameEvent, EventParam param = {});
    // Delivers to every collected listener that is active at this moment, in order.
    void RaiseEventLocal(std::string_view gameEvent, const EventParam& param);

    // The live controller, or null.
    static EventController* Instance() { return s_Instance.Get(); }
    static StaticObjectsContainer* StaticObjects() { return s_StaticObjects.Get(); }
    bool IsLive() const { return s_Instance.Get() == this; }
    // True once the listener and lifecycle arrays exist.
    bool IsInitialised() const { return m_IsInitialised; }

    // Scene flag: keep this controller's object across scene loads.
    bool m_IsDontDestroy = false;

    static Engine::WeakRef<EventController> s_Instance;
    static Engine::WeakRef<StaticObjectsContainer> s_StaticObjects;
    static bool s_IsCheckInstance;

    // --- Engine hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    template <class T>
    struct Participant {
        T* item;
        int componentId;  // skipped once the component is gone
    };
    template <class T>
    using Array = std::vector<Participant<T>>;

    // Start-up steps.
    bool CheckInstance();
    void SetUpStaticObjects();
    void LocateController();
    void LocateGroup();
    void RunConsentGateOrInit();
    void InitFromAwake();

    template <class T>
    Array<T> GetEventArray() const;
    template <class T>
    static void GetListFromObject(const Engine::GameObject* parent, Array<T>& out);
    template <class T, class Call>
    static void Forward(const Array<T>& participants, Call&& call);

    Engine::Routine IERaiseEventDelay(float timeDelay, std::string gameEvent, EventParam param);

    bool m_IsInitialised = false;
    Array<IEventListener> m_Listeners;
    Array<IEventAwake> m_AwakeEvents;
    Array<IEventStart> m_StartEvents;
    Array<IEventUpdate> m_UpdateEvents;
    Array<IEventFixedUpdate> m_FixedUpdateEvents;
    Array<IEventPauseApp> m_PauseAppEvents;
    Array<IEventQuitApp> m_QuitAppEvents;
    Array<IEventLateUpdate> m_LateUpdateEvents;
};

}  // namespace Tavo
