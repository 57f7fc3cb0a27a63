// Cost of one headless frame of a busy scene: 1,000 behaviours with a trivial
// Update, 100 running routines and 100 running tweens.
#include <benchmark/benchmark.h>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/tween.h"

using namespace Engine;

namespace {
struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Never finishes: each resume adds one, then waits for the next frame. It writes through
// `counter`, so that int must outlive the routine.
Routine Spin(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

void BuildScene(int behaviours, int routines, int tweens, int* counter) {
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < behaviours; ++i)
        GameObject::Create("ticker", root->transform())->AddComponent<Ticker>();
    auto* host = GameObject::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < routines; ++i)
        host->StartCoroutine(Spin(counter));
    for (int i = 0; i < tweens; ++i) {
        GameObject* moving = GameObject::Create("moving", root->transform());
        // Endless loops keep the tweens running however many frames are timed; a single pass of 1
        // s would end after about 60 frames of 1/60 s.
        DOMoveX(moving->transform(), 10.0f, 1.0f).SetLoops(-1).SetId("move_" + std::to_string(i));
    }
}

void BM_Frame(benchmark::State& state) {
    Runtime::Reset();
    Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    int counter = 0;
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)), &counter);
    Runtime::Step();  // Start calls
    for (auto _ : state)
        Runtime::Step();
    benchmark::DoNotOptimize(counter);
    state.SetLabel("behaviours/routines/tweens");
    // Ends the scene while `counter`, whose address the routines hold, is still in scope.
    Runtime::Reset();
}
// The second set of arguments gives the base cost: BuildScene then makes just the root and the
// host with its one Ticker.
BENCHMARK(BM_Frame)->Args({1000, 100, 100})->Args({0, 0, 0})->Unit(benchmark::kMicrosecond);
}  // namespace
