// Cost of a drawn frame of the home screen with the level path at level 500
// (off-screen, 540 x 1170), while the path scrolls a little every frame, against a
// blank frame (canvas off); and how many path cells exist meanwhile (the aim: the
// ones in view and one each side at most, whatever the number of levels).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "flow/player_secret.h"
#include "framework/pool.h"
#include "headless/scratch_data_folder.h"
#include "offscreen_game.h"
#include "screens/saga_map.h"
#include "screens/screen_home.h"
#include "screens/ui_group.h"

namespace {
enum Case { kBlank = 0, kScrollingPath = 1 };

void BM_HomePathFrame(benchmark::State& state) {
    Tavo::Headless::ScratchDataFolder data;
    if (!Bench::StartOffscreenGame(state)) return;
    Engine::Runtime::RunFrames(2);
    Tavo::Pool::Get<Tavo::PlayerSecret>()->level = 500;
    auto* home = Tavo::Pool::Get<Tavo::ScreenHome>();
    Tavo::Pool::Get<Tavo::UIGroup>()->ShowScreen(home);
    Engine::Runtime::RunFrames(60);  // the path settles on level 500
    const int which = static_cast<int>(state.range(0));
    for (Engine::UI::Canvas* c : Engine::UI::Canvas::All())
        c->SetEnabled(which == kScrollingPath);
    Engine::UI::ScrollRect* scroll = home->sagaMap->listView->scrollRect;
    float step = -37.0f;  // upwards, to the later levels, and back
    int most = 0;
    for (auto _ : state) {
        Engine::Vector2 p = scroll->position();
        if (p.y + step < 0.0f || p.y + step > scroll->MaxPosition().y) step = -step;
        scroll->SetPosition({p.x, p.y + step});
        Engine::Runtime::Step();
        most = std::max(most, home->sagaMap->listView->visibleCellCount());
    }
    state.counters["paths"] = home->sagaMap->numberBigItem;
    state.counters["cells_alive_max"] = most;
    state.counters["cells_created"] = home->sagaMap->listView->createdCellCount();
    state.SetLabel(which == kBlank ? "blank" : "home path scrolling");
    Engine::Runtime::Reset();
}
BENCHMARK(BM_HomePathFrame)->Arg(kBlank)->Arg(kScrollingPath)->Unit(benchmark::kMillisecond);
}  // namespace
