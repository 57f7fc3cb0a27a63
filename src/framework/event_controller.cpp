/*
 * Brings up the one live controller of a scene and passes engine hooks and bus events on to the
 * participants found near it. Awake settles which controller is live, prepares the static
 * container, lets controllers and groups register, and then initialises at once or after a consent
 * gate has answered. Initialisation collects one array per participant interface, and from then on
 * the hooks and raises walk these arrays through Forward. The live controller and the static
 * container are held in static weak references, so the static entry points find them without an
 * object at hand.
 */
#include "framework/event_controller.h"

#include "framework/event_tap.h"

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "framework/consent_gate.h"
#include "framework/controllers.h"
#include "framework/registration.h"
#include "framework/shared_camera.h"

namespace Tavo {

Engine::WeakRef<EventController> EventController::s_Instance;
Engine::WeakRef<StaticObjectsContainer> EventController::s_StaticObjects;
// True from the first Awake that runs the instance check until a Start clears it, so controllers
// waking in between do not repeat the check.
bool EventController::s_IsCheckInstance = false;

namespace {
// Tests start every case from a clean process state.
const bool kResetHookInstalled = [] {
    Engine::Runtime::AddResetHook([] {
        EventController::s_Instance = {};
        EventController::s_StaticObjects = {};
        EventController::s_IsCheckInstance = false;
    });
    return true;
}();

// Interfaces such as IEventUpdate are found by dynamic_cast, and the id is taken from the
// component, so that Forward can later test for life without touching the pointer. When nothing
// matches, componentId is left unchanged.
template <class T>
T* FirstComponent(const Engine::GameObject* object, int* componentId) {
    for (const auto& c : object->components())
        if (auto* t = dynamic_cast<T*>(c.get())) {
            *componentId = c->GetInstanceID();
            return t;
        }
    return nullptr;
}

// Visits the direct children of `parent` and, after each, that child's children.
template <class Visit>
void VisitTwoLevels(const Engine::GameObject* parent, Visit&& visit) {
    // StaticRoot gives null without a container, which simply means nothing to visit. For children
    // A (holding a1 and a2) and B, the order is A, a1, a2, B.
    if (!parent) return;
    const auto& children = parent->children();
    for (size_t i = 0; i < children.size(); ++i) {
        Engine::GameObject* child = children[i].get();
        visit(child);
        const auto& grandChildren = child->children();
        for (size_t j = 0; j < grandChildren.size(); ++j)
            visit(grandChildren[j].get());
    }
}

// An object queued for destruction, or under one, is about to disappear.
bool IsGoing(const Engine::GameObject* object) {
    for (const Engine::GameObject* g = object; g; g = g->parent())
        if (g->isDestroyPending()) return true;
    return false;
}

const Engine::GameObject* StaticRoot() {
    StaticObjectsContainer* container = EventController::s_StaticObjects.Get();
    if (!container) return nullptr;
    Engine::Transform* parent = container->staticControllersParent.Get();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

// --- Start-up ---

void EventController::Awake() {
    (void)kResetHookInstalled;
    // When an earlier Awake has already run the check, this one goes by its outcome: only the
    // controller stored in s_Instance passes IsLive and continues.
    if (!s_IsCheckInstance && !CheckInstance()) return;
    if (!IsLive()) return;

    Engine::Debug::Log("EventController Awake");
    if (m_IsDontDestroy) Engine::Object::DontDestroyOnLoad(gameObject());
    SetUpStaticObjects();
    LocateController();
    LocateGroup();
    RunConsentGateOrInit();
}

// Compares the controllers in the scene with the one already live. A single newcomer takes over
// and the previous controller's object is destroyed; with no newcomer the present state stands.
// Two or more newcomers are an error: none is chosen, s_Instance stays as it was, and the start-up
// ends for each of them.
bool EventController::CheckInstance() {
    s_IsCheckInstance = true;
    EventController* previous = s_Instance.Get();
    std::vector<EventController*> newcomers;
    for (EventController* c : Engine::FindObjectsOfType<EventController>())
        if (c != previous) newcomers.push_back(c);
    if (newcomers.size() > 1) {
        Engine::Debug::LogError("More than 1 EventController on Scene");
        return false;
    }
    if (newcomers.empty()) return true;
    s_Instance = newcomers.front();
    // s_Instance already names the newcomer here, so the old controller's OnDestroy finds that it
    // is not the live one and leaves the reference alone.
    if (previous) Engine::Object::Destroy(previous->gameObject());
    return true;
}

// The first container found is kept across scene loads, and containers that arrive with later
// scenes are destroyed in its favour. This runs before the locate steps because StaticRoot reads
// s_StaticObjects.
void EventController::SetUpStaticObjects() {
    std::vector<StaticObjectsContainer*> found =
        Engine::FindObjectsOfType<StaticObjectsContainer>();
    StaticObjectsContainer* known = s_StaticObjects.Get();
    if (!known) {
        if (found.empty()) return;
        s_StaticObjects = found.front();
        Engine::Object::DontDestroyOnLoad(found.front()->gameObject());
        return;
    }
    for (StaticObjectsContainer* other : found)
        if (other != known) Engine::Object::Destroy(other->gameObject());
}

void EventController::LocateController() {
    Controllers::Add(this);
    auto locate = [](Engine::GameObject* object) {
        // Tests only the visited object's own flag: an inactive child is skipped, but its children
        // are still visited and judged by theirs.
        if (!object->activeSelf()) return;
        int id = 0;
        if (IController* controller = FirstComponent<IController>(object, &id))
            controller->LocateController();
    };
    VisitTwoLevels(StaticRoot(), locate);
    VisitTwoLevels(gameObject(), locate);
}

void EventController::LocateGroup() {
    for (IGroup* group : Engine::FindObjectsOfType<IGroup>()) {
        // Only enabled behaviours count; a duplicate static container queued for
        // destruction must not overwrite the registry with groups about to vanish.
        auto* behaviour = dynamic_cast<Engine::Behaviour*>(group);
        if (behaviour && (!behaviour->enabled() || IsGoing(behaviour->gameObject()))) continue;
        // The analyzer reads the null test of the cast as a null group; the scene
        // search never yields one.
        group->LocateGroup();  // NOLINT(clang-analyzer-core.CallAndMessage)
    }
}

void EventController::RunConsentGateOrInit() {
    IConsentGate* gate = nullptr;
    for (IConsentGate* g : Engine::FindObjectsOfType<IConsentGate>()) {
        auto* behaviour = dynamic_cast<Engine::Behaviour*>(g);
        if (behaviour && !behaviour->enabled()) continue;
        gate = g;
        break;
    }
    if (!gate) {
        InitFromAwake();
        return;
    }
    // The object stays inactive while consent is pending. The callback holds only a weak
    // reference, since the controller may be destroyed or replaced before the gate answers.
    gameObject()->SetActive(false);
    Engine::WeakRef<EventController> self(this);
    // Shared between copies of the callback, so a gate that answers twice initialises only once.
    auto doneOnce = std::make_shared<bool>(false);
    gate->StartGetConsent([self, doneOnce] {
        if (*doneOnce) return;
        *doneOnce = true;
        EventController* controller = self.Get();
        if (!controller || !controller->IsLive()) return;
        // Reactivated before InitFromAwake, so that participants are collected and get
        // BehaviourAwake with the object active again.
        controller->gameObject()->SetActive(true);
        controller->InitFromAwake();
    });
}

// Collects every array before the first BehaviourAwake, so an event raised from within that call
// already reaches the listeners. The arrays are filled only here: a participant that is inactive
// now, or added later, gets no calls even if it becomes active afterwards.
void EventController::InitFromAwake() {
    if (m_IsInitialised) return;
    m_Listeners = GetEventArray<IEventListener>();
    m_AwakeEvents = GetEventArray<IEventAwake>();
    m_StartEvents = GetEventArray<IEventStart>();
    m_UpdateEvents = GetEventArray<IEventUpdate>();
    m_FixedUpdateEvents = GetEventArray<IEventFixedUpdate>();
    m_PauseAppEvents = GetEventArray<IEventPauseApp>();
    m_QuitAppEvents = GetEventArray<IEventQuitApp>();
    m_LateUpdateEvents = GetEventArray<IEventLateUpdate>();
    m_IsInitialised = true;

    if (Engine::Application::isEditor()) Engine::Debug::SetFilterLevel(Engine::LogType::Log);
    // Cameras made in the same scene build are enabled only when the build has
    // delivered its hooks: record the main camera then.
    Engine::ActivationBatch::AfterDelivery(
        [] { SharedCamera::RecordMain(Engine::Camera::main()); });
    Engine::Application::SetTargetFrameRate(60);

    Forward(m_AwakeEvents, [](IEventAwake* p) { p->BehaviourAwake(); });
}

template <class T>
EventController::Array<T> EventController::GetEventArray() const {
    Array<T> list;
    // Static participants go in first, and Forward keeps this order, so they are called before
    // those under this object.
    GetListFromObject(StaticRoot(), list);
    GetListFromObject(gameObject(), list);
    list.shrink_to_fit();
    return list;
}

template <class T>
void EventController::GetListFromObject(const Engine::GameObject* parent, Array<T>& out) {
    VisitTwoLevels(parent, [&out](Engine::GameObject* object) {
        int id = 0;
        T* item = FirstComponent<T>(object, &id);
        // At most one component per object is taken for each interface. If the first match is
        // inactive, a second one on the same object is not tried.
        if (item && item->IsActive()) out.push_back({item, id});
    });
}

template <class T, class Call>
void EventController::Forward(const Array<T>& participants, Call&& call) {
    for (size_t i = 0; i < participants.size(); ++i) {
        const Participant<T>& p = participants[i];
        // The id must be tested first: once the component is destroyed, item dangles and even
        // IsActive must not be called on it. Testing before each call also covers participants
        // destroyed or deactivated by an earlier one in the same pass.
        if (!Engine::Object::IsAlive(p.componentId) || !p.item->IsActive()) continue;
        call(p.item);
    }
}

// --- Engine hooks ---

void EventController::Start() {
    // Every controller of a load clears the check, so that a load that failed the
    // check does not leave the next load unchecked.
    s_IsCheckInstance = false;
    if (!IsLive()) return;
    Engine::Debug::Log("EventController Start");
    if (!m_IsInitialised) return;
    Forward(m_StartEvents, [](IEventStart* p) { p->BehaviourStart(); });
}

void EventController::Update() {
    if (!m_IsInitialised || !IsLive()) return;
    const float dt = Engine::Time::deltaTime();
    Forward(m_UpdateEvents, [dt](IEventUpdate* p) { p->BehaviourUpdate(dt); });
}

void EventController::FixedUpdate() {
    if (!m_IsInitialised || !IsLive()) return;
    const float dt = Engine::Time::fixedDeltaTime();
    Forward(m_FixedUpdateEvents, [dt](IEventFixedUpdate* p) { p->BehaviourFixedUpdate(dt); });
}

void EventController::LateUpdate() {
    if (!m_IsInitialised || !IsLive()) return;
    const float dt = Engine::Time::deltaTime();
    Forward(m_LateUpdateEvents, [dt](IEventLateUpdate* p) { p->BehaviourLateUpdate(dt); });
}

void EventController::OnApplicationPause(bool paused) {
    if (!m_IsInitialised || !IsLive()) return;
    Forward(m_PauseAppEvents, [paused](IEventPauseApp* p) { p->BehaviourPauseApp(paused); });
}

void EventController::OnApplicationQuit() {
    if (!m_IsInitialised || !IsLive()) return;
    Forward(m_QuitAppEvents, [](IEventQuitApp* p) { p->BehaviourQuitApp(); });
}

void EventController::OnDestroy() {
    // A controller that has been replaced must not clear the reference to its successor.
    if (s_Instance.Get() == this) s_Instance = {};
}

// --- Controller bus ---

void EventController::RaiseEvent(std::string_view gameEvent, const EventParam& param) {
    if (EventController* live = Instance()) live->RaiseEventLocal(gameEvent, param);
}

void EventController::RaiseEventLocal(std::string_view gameEvent, const EventParam& param) {
    // The tap gets a pointer to the caller's param, not a copy, and is told before any listener
    // runs.
    if (EventTap::IsActive()) EventTap::Report({EventBus::Controller, gameEvent, &param});
    Forward(m_Listeners, [&](IEventListener* l) { l->OnEventRaise(gameEvent, param); });
}

void EventController::RaiseEventDelay(float timeDelay, std::string_view gameEvent,
                                      EventParam param) {
    EventController* live = Instance();
    if (!live) return;
    // The name is copied into a string because the coroutine outlives this call, and the caller's
    // view may not.
    live->StartCoroutine(
        live->IERaiseEventDelay(timeDelay, std::string(gameEvent), std::move(param)));
}

Engine::Routine EventController::IERaiseEventDelay(float timeDelay, std::string gameEvent,
                                                   EventParam param) {
    if (!Instance()) co_return;
    co_await Engine::WaitForSeconds(timeDelay);
    // The live controller is looked up again after the wait, as it may have changed meanwhile.
    if (EventController* live = Instance()) live->RaiseEventLocal(gameEvent, param);
}

}  // namespace Tavo
