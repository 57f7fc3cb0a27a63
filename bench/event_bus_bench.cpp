// Cost of a raise on the controller bus (20 listeners) and on the gameplay
// dispatcher (10 callbacks): time per listener or callback and heap allocations
// per raise. Allocations are counted by replacing the global operator new in this
// program. Reports only; nothing here asserts.
#include <benchmark/benchmark.h>

#include <any>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"

namespace {
// A plain count, not atomic, so it holds only while one thread allocates. The benchmarks use its
// difference across the timed loop, not the total.
size_t g_allocations = 0;
}  // namespace

// The replaced operator new allocates with malloc, so freeing with free is right;
// GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would end in bad_alloc below, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form where it knows the size, so it must release memory just as
// the unsized one does.
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {
using Tavo::EventController;
using Tavo::EventParam;

class CountingListener : public Engine::Behaviour, public Tavo::IEventListener {
public:
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void OnEventRaise(std::string_view gameEvent, const EventParam&) override {
        if (gameEvent == "bench.event") ++heard;
    }
    long heard = 0;
};

void BuildBusScene(int listeners) {
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    // The count is captured by value, so the builder does not depend on this call's argument
    // staying alive.
    Engine::SceneManager::RegisterScene("bench", [listeners] {
        Engine::GameObject* root = Engine::GameObject::Create("EventController");
        root->AddComponent<EventController>();
        for (int i = 0; i < listeners; ++i)
            Engine::GameObject::Create("listener", root->transform())
                ->AddComponent<CountingListener>();
    });
    Engine::SceneManager::LoadSceneImmediate("bench");
    // One frame before timing keeps first-frame work out of the measurement.
    Engine::Runtime::Step();
}

template <class MakeParam>
void RunBusRaise(benchmark::State& state, MakeParam makeParam) {
    constexpr int kListeners = 20;
    BuildBusScene(kListeners);
    // The payload is built once, before the counter is first read, so its own allocations are not
    // charged to the raises.
    const EventParam param = makeParam();
    size_t before = g_allocations;
    for (auto _ : state)
        EventController::RaiseEvent("bench.event", param);
    // Read straight after the loop, because filling state.counters below allocates map nodes of
    // its own.
    size_t allocations = g_allocations - before;
    // The rate divides listener calls by elapsed time and kInvert turns that into seconds per
    // call: 1,000,000 raises make 20,000,000 calls, and if they take 0.4 s the result is 2e-8, or
    // 20 ns.
    state.counters["ns_per_listener"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kListeners,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Runtime::Reset();
}

void BM_ControllerBusRaise20_EmptyRecord(benchmark::State& state) {
    RunBusRaise(state, [] { return EventParam(); });
}
void BM_ControllerBusRaise20_IntPayload(benchmark::State& state) {
    RunBusRaise(state, [] { return EventParam({}, 3); });
}
// A string payload: the raise hands the record on read-only, so even this allocates
// nothing per raise.
void BM_ControllerBusRaise20_StringPayload(benchmark::State& state) {
    // The 37 characters exceed the string's inline buffer, so a copy for each listener would add
    // at least 20 to allocs_per_raise.
    RunBusRaise(
        state, [] { return EventParam({}, std::string("a payload too long for inline storage")); });
}

struct Sink {
    long hits = 0;
    void On(const std::any&) { ++hits; }
};

void BM_DispatcherRaise10(benchmark::State& state) {
    using Tavo::Features::Common::EventCallback;
    using Tavo::Features::Common::EventDispatcher;
    constexpr int kCallbacks = 10;
    Engine::Runtime::Reset();
    // The callbacks point at these stack objects, so nothing may call them once this function has
    // returned.
    Sink sinks[kCallbacks];
    for (Sink& s : sinks)
        EventDispatcher::RegisterListener("Gameplay.MERGED_JELLY_BLOCKS",
                                          EventCallback{&s, &Sink::On});
    // Built once outside the loop; passing 2 directly would make a new std::any for each raise and
    // time that too.
    const std::any payload = 2;
    size_t before = g_allocations;
    for (auto _ : state)
        EventDispatcher::RaiseEvent("Gameplay.MERGED_JELLY_BLOCKS", payload);
    size_t allocations = g_allocations - before;
    state.counters["ns_per_callback"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCallbacks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Runtime::Reset();
}
}  // namespace

BENCHMARK(BM_ControllerBusRaise20_EmptyRecord);
BENCHMARK(BM_ControllerBusRaise20_IntPayload);
BENCHMARK(BM_ControllerBusRaise20_StringPayload);
BENCHMARK(BM_DispatcherRaise10);
