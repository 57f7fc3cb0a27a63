#include "engine/runtime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/host_platform.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace Engine {
namespace {
using Clock = std::chrono::steady_clock;

struct PendingDestroy {
    int id;
    double dueTime;
};

enum HookList : int {
    kAllList = 0,
    kFixedList = 1,
    kUpdateList = 2,
    kLateList = 3,
    kListCount = 4
};

struct BehaviourList {
    std::vector<Behaviour*> items;
    // One bit per entry: the behaviour has started and its OnEnable was delivered.
    // Most registered behaviours sit inactive in pools; the frame loop finds the
    // running ones from these bits instead of touching every behaviour several
    // times a frame.
    std::vector<std::uint64_t> running;
    size_t dead = 0;

    void SetRunning(size_t i, bool on) {
        if ((i >> 6) >= running.size()) running.resize((i >> 6) + 1, 0);
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        running[i >> 6] = on ? running[i >> 6] | bit : running[i >> 6] & ~bit;
    }
    bool IsRunning(size_t i) const {
        return (i >> 6) < running.size() && (running[i >> 6] >> (i & 63) & 1);
    }
    // The first running entry at or after `i` (below `end`), or `end`.
    size_t NextRunning(size_t i, size_t end) const {
        while (i < end) {
            const size_t word = i >> 6;
            if (word >= running.size()) return end;
            const std::uint64_t bits = running[word] & (~std::uint64_t{0} << (i & 63));
            if (bits) return std::min(end, (word << 6) + std::countr_zero(bits));
            i = (word + 1) << 6;
        }
        return end;
    }
};

struct FrameSystem {
    int id;
    FramePhase phase;
    std::function<void()> call;
    bool removed = false;
};

struct RuntimeState {
    RuntimeSettings settings;
    // Registration order; an entry is nullptr once its behaviour is gone or (for the
    // per-hook lists) once the behaviour turned out not to override that hook.
    std::array<BehaviourList, kListCount> lists;
    std::vector<WeakRef<Behaviour>> startQueue;
    std::vector<PendingDestroy> destroyQueue;
    // In the order added. A deque keeps each entry in place while systems are added
    // during a walk; removed entries are only marked then, and erased afterwards.
    std::deque<FrameSystem> systems;
    int systemWalks = 0;
    int nextSystemId = 1;
    std::vector<std::function<void()>> resetHooks;
    double fixedAccumulator = 0.0;
    double virtualReal = 0.0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastFrame = Clock::now();
    bool firstFrame = true;
};
RuntimeState& S() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static RuntimeState& s = *new RuntimeState;
    return s;
}

void EraseRemovedSystems() {
    RuntimeState& s = S();
    if (s.systemWalks == 0)
        std::erase_if(s.systems, [](const FrameSystem& f) { return f.removed; });
}

void RunSystems(FramePhase phase) {
    RuntimeState& s = S();
    struct Walk {
        Walk() { S().systemWalks++; }
        ~Walk() {
            S().systemWalks--;
            EraseRemovedSystems();
        }
    } walk;
    size_t n = s.systems.size();  // systems added now run from the next frame on
    for (size_t i = 0; i < n; ++i) {
        FrameSystem& system = s.systems[i];
        if (system.phase == phase && !system.removed) system.call();
    }
}

// Calls f(behaviour, index) for the live entries of one list. Behaviours made during
// the walk wait for the next one.
template <class F>
void ForEachIn(HookList list, F&& f) {
    auto& items = S().lists[list].items;
    size_t n = items.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = items[i]) f(b, i);
}

// The same, for the entries that may run now (started, enable delivered), read as
// the walk reaches them, so what earlier calls enable or disable counts at once.
template <class F>
void ForEachRunningIn(HookList list, F&& f) {
    BehaviourList& l = S().lists[list];
    const size_t n = l.items.size();
    for (size_t i = l.NextRunning(0, n); i < n; i = l.NextRunning(i + 1, n))
        if (Behaviour* b = l.items[i]) f(b, i);
}

template <class F>
void ForEachLiveBehaviour(F&& f) {
    ForEachIn(kAllList, [&f](Behaviour* b, size_t) { f(b); });
}

}  // namespace

void Runtime::RunStartQueue() {
    auto& q = S().startQueue;
    for (size_t i = 0; i < q.size(); ++i) {
        Behaviour* b = q[i].Get();
        if (!b || b->m_startCalled || !b->isActiveAndEnabled()) continue;
        // Marked before the call so a Start that re-enables does not queue again.
        b->m_startCalled = true;
        Runtime::NoteRunState(b);
        Runtime::Invoke(b, "Start", [b] { b->Start(); });
    }
    q.clear();
}

void Runtime::CompactBehaviours() {
    for (int l = 0; l < kListCount; ++l) {
        BehaviourList& list = S().lists[l];
        if (list.dead < 64 && list.dead * 4 < list.items.size()) continue;
        size_t kept = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            Behaviour* b = list.items[i];
            if (!b) continue;
            const bool running = list.IsRunning(i);
            list.items[kept] = b;
            list.SetRunning(kept, running);
            b->m_registryIndex[l] = static_cast<int>(kept);
            ++kept;
        }
        list.items.resize(kept);
        list.running.resize((kept + 63) >> 6);
        if (kept & 63) list.running.back() &= (std::uint64_t{1} << (kept & 63)) - 1;
        list.dead = 0;
    }
}

void Runtime::DropFromHookList(int list, size_t index) {
    BehaviourList& l = S().lists[list];
    if (Behaviour* b = l.items[index]) b->m_registryIndex[list] = -1;
    l.items[index] = nullptr;
    l.SetRunning(index, false);
    l.dead++;
}

void Runtime::NoteRunState(Behaviour* b) {
    const unsigned char running = b->m_startCalled && b->m_enableDelivered;
    for (int l = 0; l < kListCount; ++l) {
        BehaviourList& list = S().lists[l];
        int i = b->m_registryIndex[l];
        if (i >= 0 && i < static_cast<int>(list.items.size()) && list.items[i] == b)
            list.SetRunning(static_cast<size_t>(i), running);
    }
}

namespace {
void ProcessDestroyQueue() {
    RuntimeState& s = S();
    double now = Time::timeAsDouble();
    // OnDestroy may destroy more objects: those go in this frame too. The round
    // limit only guards against a hook that keeps making and destroying objects.
    for (int round = 0; round < 64 && !s.destroyQueue.empty(); ++round) {
        std::vector<int> due;
        std::erase_if(s.destroyQueue, [&](const PendingDestroy& p) {
            if (p.dueTime > now + 1e-5) return false;  // float delays, double clock
            due.push_back(p.id);
            return true;
        });
        if (due.empty()) return;
        for (int id : due)
            if (Object* o = Object::FindByInstanceID(id)) o->DestroyNow();
    }
}
}  // namespace

void Runtime::Configure(const RuntimeSettings& settings) {
    S().settings = settings;
}
const RuntimeSettings& Runtime::settings() {
    return S().settings;
}

void Runtime::LogHookException(Behaviour* b, const char* hook, const char* what) {
    Debug::LogError(std::string("Exception in ") + hook + " of '" +
                    (b && b->gameObject() ? b->gameObject()->name() : std::string()) +
                    "': " + what);
}

void Runtime::Step() {
    RuntimeState& s = S();
    double dt;
    double real;
    if (s.settings.headless) {
        dt = s.settings.frameTime;
        s.virtualReal += dt;
        real = s.virtualReal;
    } else {
        Clock::time_point now = Clock::now();
        dt = s.firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - s.lastFrame).count();
        s.lastFrame = now;
        real = std::chrono::duration<double>(now - s.start).count();
    }
    s.firstFrame = false;
    // While the application is paused (the window lost focus) frames still run, so
    // the window keeps drawing, but game time stands still: no time passes for the
    // game, its tweens or its routines until focus comes back.
    if (Application::isPaused()) dt = 0.0;
    Time::Internal::BeginFrame(dt, real);

    // One per-frame hook over its list: a behaviour whose base hook reported it is not
    // overridden leaves the list, the others are called once started and active.
    auto RunHook = [](HookList list, unsigned char unusedBit, const char* name, auto hook) {
        ForEachRunningIn(list, [&](Behaviour* b, size_t i) {
            if (b->m_unusedHooks & unusedBit)
                DropFromHookList(list, i);
            else if (b->m_startCalled && b->isActiveAndEnabled())
                Invoke(b, name, [&] { hook(b); });
        });
    };

    RunSystems(FramePhase::Input);
    RunStartQueue();

    s.fixedAccumulator += Time::deltaTime();
    double step = Time::fixedDeltaTime();
    while (s.fixedAccumulator >= step) {
        s.fixedAccumulator -= step;
        Time::Internal::SetInFixedStep(true);
        RunHook(kFixedList, Behaviour::kFixedUpdateHook, "FixedUpdate",
                [](Behaviour* b) { b->FixedUpdate(); });
        Time::Internal::SetInFixedStep(false);
    }

    RunHook(kUpdateList, Behaviour::kUpdateHook, "Update", [](Behaviour* b) { b->Update(); });
    RoutineScheduler::ResumeFramePass();
    RunSystems(FramePhase::AfterUpdate);
    RunHook(kLateList, Behaviour::kLateUpdateHook, "LateUpdate",
            [](Behaviour* b) { b->LateUpdate(); });
    RunSystems(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFramePass();
    RunSystems(FramePhase::EndOfFrame);
    ProcessDestroyQueue();
    CompactBehaviours();
    SceneManager::ProcessPendingLoad();

    if (!s.settings.headless && Application::targetFrameRate() > 0 &&
        !HostPlatform::HostPacesFrames()) {
        auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
        auto spent = Clock::now() - s.lastFrame;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

void Runtime::RunFrames(int frames) {
    for (int i = 0; i < frames && !Application::isQuitRequested(); ++i)
        Step();
}

int Runtime::Run(int maxFrames) {
    int frames = 0;
    HostPlatform::RunFrameLoop([&frames, maxFrames] {
        if (Application::isQuitRequested() || (maxFrames >= 0 && frames >= maxFrames)) return false;
        Step();
        ++frames;
        return true;
    });
    return frames;
}

bool Runtime::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

int Runtime::AddSystem(FramePhase phase, std::function<void()> system) {
    int id = S().nextSystemId++;
    S().systems.push_back({id, phase, std::move(system)});
    return id;
}
void Runtime::RemoveSystem(int id) {
    for (FrameSystem& f : S().systems)
        if (f.id == id) f.removed = true;
    EraseRemovedSystems();
}
void Runtime::AddResetHook(std::function<void()> hook) {
    S().resetHooks.push_back(std::move(hook));
}

void Runtime::SetApplicationPaused(bool paused) {
    Application::Internal::SetPaused(paused);
    ForEachLiveBehaviour([paused](Behaviour* b) {
        if (b->isActiveAndEnabled())
            Invoke(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void Runtime::Shutdown() {
    ForEachLiveBehaviour([](Behaviour* b) {
        if (b->isActiveAndEnabled())
            Invoke(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    });
    SceneManager::Reset();
}

void Runtime::Reset() {
    SceneManager::Reset();
    RoutineScheduler::Reset();
    for (auto& hook : S().resetHooks)
        hook();
    RuntimeState& s = S();
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.fixedAccumulator = 0.0;
    s.virtualReal = 0.0;
    s.firstFrame = true;
    s.settings = RuntimeSettings{};
    Time::Internal::Reset();
    Application::Internal::Reset();
}

int Runtime::BehaviourCount() {
    const BehaviourList& all = S().lists[kAllList];
    return static_cast<int>(all.items.size() - all.dead);
}

void Runtime::QueueDestroy(Object* obj, float delaySeconds) {
    if (obj->m_destroyPending && delaySeconds <= 0.0f) return;
    if (delaySeconds <= 0.0f) obj->m_destroyPending = true;
    S().destroyQueue.push_back({obj->GetInstanceID(), Time::timeAsDouble() + delaySeconds});
}

void Runtime::MakePersistent(Object* obj) {
    GameObject* g = dynamic_cast<GameObject*>(obj);
    if (!g)
        if (auto* c = dynamic_cast<Component*>(obj)) g = c->gameObject();
    if (!g) return;
    while (g->parent())
        g = g->parent();
    Scene* target = SceneManager::PersistentScene();
    if (g->m_scene == target) return;
    std::unique_ptr<GameObject> owned = g->Detach();
    if (!owned) return;
    g->m_scene = target;
    g->AttachUnder(nullptr, std::move(owned), -1);
}

void Runtime::RegisterBehaviour(Behaviour* b) {
    for (int l = 0; l < kListCount; ++l) {
        BehaviourList& list = S().lists[l];
        b->m_registryIndex[l] = static_cast<int>(list.items.size());
        list.items.push_back(b);
        list.SetRunning(list.items.size() - 1, false);
    }
}

void Runtime::UnregisterBehaviour(Behaviour* b) {
    for (int l = 0; l < kListCount; ++l) {
        auto& items = S().lists[l].items;
        int i = b->m_registryIndex[l];
        if (i >= 0 && i < static_cast<int>(items.size()) && items[i] == b) DropFromHookList(l, i);
    }
}

void Runtime::QueueStart(Behaviour* b) {
    S().startQueue.emplace_back(b);
}

}  // namespace Engine
