// Cost of a drawn frame of the game scene, off-screen at 540 x 1170, with the
// board left as the computer played it for half a minute: the board with the in-game screen over
// it, the board alone (canvas off), and a blank frame (board and canvas off), side by side.
#include <benchmark/benchmark.h>

#include <string>

#include "app/display.h"
#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "headless/flow_autoplay.h"
#include "headless/scratch_data_folder.h"

namespace {
enum Case { kBlank = 0, kBoard = 1, kBoardAndScreen = 2 };

void BM_InGameFrame(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    Tavo::Headless::ScratchDataFolder data;
    std::string error;
    auto backend = Tavo::App::CreateOffscreenDisplay(540, 1170, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::Rendering::Install();
    Engine::Rendering::SetBackend(std::move(backend));
    Engine::Rendering::OpenWindow({}, error);
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/true});
    Tavo::Headless::AddFlowAutoplay();
    Engine::Runtime::RunFrames(1800);  // half a minute of play: a busy board
    // The computer stops so that every case draws the same board (idle jellies
    // still wobble); the cases differ only in what is switched off.
    if (auto* autoplay = Engine::FindObjectOfType<Tavo::Headless::FlowAutoplay>())
        Engine::Object::Destroy(autoplay->gameObject());
    Engine::Runtime::RunFrames(2);
    int which = static_cast<int>(state.range(0));
    Tavo::App::GamePlayPieces pieces = Tavo::App::FindGamePlay();
    for (Engine::UI::Canvas* c : Engine::UI::Canvas::All())
        c->SetEnabled(which == kBoardAndScreen);
    if (which == kBlank && pieces.root)
        if (auto* holder = pieces.root->transform()->Find("LevelObjectHolder"))
            holder->gameObject()->SetActive(false);
    for (auto _ : state)
        Engine::Runtime::Step();
    Engine::FrameStats stats = Engine::Rendering::lastFrameStats();
    state.counters["redrawn_px"] = static_cast<double>(stats.redrawnPixels);
    state.counters["rebuilt"] = stats.rebuilt;
    state.SetLabel(which == kBlank   ? "blank"
                   : which == kBoard ? "board alone"
                                     : "board + in-game screen");
    Engine::Runtime::Reset();
}
BENCHMARK(BM_InGameFrame)
    ->Arg(kBlank)
    ->Arg(kBoard)
    ->Arg(kBoardAndScreen)
    ->Unit(benchmark::kMillisecond);
}  // namespace
