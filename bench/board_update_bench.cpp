// The game's own update on a full 7 x 10 board, with nothing drawn: soft bodies,
// their faces and leaves, tweens and the looks' late updates. Mid-cascade (merges
// and splashes going, the board's bodies wobbling and settling) and idle (every
// body at rest). The drawing's share of a frame is measured by wobble-looks --bench.
#include <benchmark/benchmark.h>

#include "devtools/board_showcase.h"
#include "devtools/showcase_cascade.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
void BM_BoardUpdate(benchmark::State& state) {
    const bool cascading = state.range(0) != 0;
    Engine::Debug::SetStderrEnabled(false);
    Engine::Runtime::Reset();
    Engine::RuntimeSettings settings;
    settings.headless = true;
    Engine::Runtime::Configure(settings);
    Tavo::DevTools::ShowcaseOptions options;
    options.filledRows = 10;
    Tavo::DevTools::Showcase built = Tavo::DevTools::BuildBoardShowcase(options);
    Tavo::DevTools::ShowcaseCascade cascade(built.grid);
    // Warm: every container merged once, then a while of cascade (or of rest).
    cascade.MergeEverything();
    int frame = 0;
    for (int i = 0; i < 600; ++i) {
        if (cascading) cascade(frame++);
        Engine::Runtime::Step();
    }
    for (auto _ : state) {
        if (cascading) cascade(frame++);
        Engine::Runtime::Step();
    }
    Engine::Runtime::Reset();
}
}  // namespace

BENCHMARK(BM_BoardUpdate)->ArgName("cascade")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
