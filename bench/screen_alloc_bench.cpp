// Heap allocations while screens and popups show and hide, once warm: the booster
// popup popping in and out over the in-game screen, and the in-game screen fading in
// and sliding out through the UI group; with no drawing (the screens' own work) and
// with every frame drawn off-screen. Counted by replacing the global allocator in
// this program; reported per show-and-hide cycle of 60 frames, next to 60 frames in
// which nothing shows or hides (what the rest of the game allocates meanwhile). The
// goal: a cycle costs no more than those 60 frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/display.h"
#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "framework/pool.h"
#include "headless/scratch_data_folder.h"
#include "screens/base_popup.h"
#include "screens/effect_ui.h"
#include "screens/group_popup.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
enum What { kPopup = 0, kScreen = 1, kNothing = 2 };

void BM_ShowHideAllocations(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    Engine::Debug::SetStderrEnabled(false);
    Tavo::Headless::ScratchDataFolder data;
    std::string error;
    const bool drawn = state.range(1) != 0;
    Engine::Rendering::Install();
    if (drawn) {
        auto backend = Tavo::App::CreateOffscreenDisplay(540, 1170, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine::Rendering::SetBackend(std::move(backend));
        Engine::Rendering::OpenWindow({}, error);
    }
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/true});
    Engine::Runtime::RunFrames(120);
    auto* ui = Tavo::Pool::Get<Tavo::UIGroup>();
    Tavo::ScreenUI* target = nullptr;
    if (state.range(0) == kPopup) {
        target = ui->groupPopup->popupBuyHelperInGame;
    } else if (state.range(0) == kScreen) {
        // The in-game screen with a fade in and a slide out.
        target = ui->GetScreenInGame();
        auto* in = target->gameObject()->AddComponent<Tavo::EffectUI>();
        in->action = Tavo::ActionType::SHOW;
        in->effect = Tavo::EffectUI::EffectType::GROUP_CANVAS_FADE;
        auto* out = target->gameObject()->AddComponent<Tavo::EffectUI>();
        out->action = Tavo::ActionType::HIDE;
        out->effect = Tavo::EffectUI::EffectType::SLIDE_RIGHT_LEFT;
    }
    const int what = static_cast<int>(state.range(0));
    auto cycle = [&] {
        if (what == kPopup)
            target->Show();
        else if (what == kScreen)
            ui->HideScreen(target, /*isUseEffect=*/true);
        Engine::Runtime::RunFrames(30);
        if (what == kPopup)
            target->Hide();
        else if (what == kScreen)
            ui->ShowScreen(target);
        Engine::Runtime::RunFrames(30);
    };
    for (int i = 0; i < 4; ++i)
        cycle();  // warm: pools, caches and buffers reach their size
    long cycles = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    const long allocations = g_allocations.load() - before;
    state.counters["allocs_per_cycle"] =
        static_cast<double>(allocations) / static_cast<double>(cycles ? cycles : 1);
    std::string label = what == kPopup    ? "popup show + hide"
                        : what == kScreen ? "screen hide + show (slide, fade)"
                                          : "nothing shown or hidden";
    state.SetLabel(label + (drawn ? ", drawn" : ", not drawn"));
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_ShowHideAllocations)
    ->ArgsProduct({{kNothing, kPopup, kScreen}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
}  // namespace
