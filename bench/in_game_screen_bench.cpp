// Cost of a drawn frame of the game scene, off-screen at 540 x 1170, in the middle
// of a level the computer has been playing: the board with the in-game screen over
// it, the board alone (canvas off), and a blank frame (board and canvas off), side
// by side; each over an idle board (the computer stopped, jellies still wobble) and
// while the computer keeps playing (drops, merges and cascades, the screen's counts
// and candy flights changing).
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "framework/pool.h"
#include "headless/flow_autoplay.h"
#include "headless/scratch_data_folder.h"
#include "offscreen_game.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"

namespace {
enum Case { kBlank = 0, kBoard = 1, kBoardAndScreen = 2 };
enum Board { kIdle = 0, kPlaying = 1 };
constexpr int kPlayingFrames = 600;  // ten seconds of play, the same in every case

// Plays half a minute, then on until a level is under way with the in-game screen
// alone in front (no result screen, no coins or confetti flying).
bool ReachALevelInPlay() {
    Tavo::Headless::AddFlowAutoplay();
    Engine::Runtime::RunFrames(1800);
    auto* ui = Tavo::Pool::Get<Tavo::UIGroup>();
    if (!ui) return false;
    return Engine::Runtime::RunUntil(
        [ui] {
            static int calm = 0;
            bool inPlay = ui->GetScreenInGame() && ui->GetScreenInGame()->IsShow &&
                          ui->CountScreenShowing() == 1;
            calm = inPlay ? calm + 1 : 0;
            return calm > 180;  // three seconds into the level
        },
        6000);
}

void BM_InGameFrame(benchmark::State& state) {
    Tavo::Headless::ScratchDataFolder data;
    if (!Bench::StartOffscreenGame(state, 7)) return;
    if (!ReachALevelInPlay()) {
        state.SkipWithError("no level in play");
        return;
    }
    const int which = static_cast<int>(state.range(0));
    const bool playing = state.range(1) == kPlaying;
    auto* autoplay = Engine::FindObjectOfType<Tavo::Headless::FlowAutoplay>();
    const int levelsBefore = autoplay ? autoplay->levelsWon + autoplay->levelsLost : 0;
    if (!playing && autoplay) {
        // Every idle case draws the same board; they differ only in what is off.
        Engine::Object::Destroy(autoplay->gameObject());
        autoplay = nullptr;
        Engine::Runtime::RunFrames(240);  // the last cascade settles
    }
    Tavo::App::GamePlayPieces pieces = Tavo::App::FindGamePlay();
    for (Engine::UI::Canvas* c : Engine::UI::Canvas::All())
        c->SetEnabled(which == kBoardAndScreen);
    if (which == kBlank && pieces.root)
        if (auto* holder = pieces.root->transform()->Find("LevelObjectHolder"))
            holder->gameObject()->SetActive(false);
    Engine::FrameStats sum;
    int frames = 0;
    for (auto _ : state) {
        Engine::Runtime::Step();
        Engine::FrameStats s = Engine::Rendering::lastFrameStats();
        sum.redrawnPixels += s.redrawnPixels;
        sum.rebuilt += s.rebuilt;
        sum.triangles += s.triangles;
        ++frames;
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["redrawn_px"] = static_cast<double>(sum.redrawnPixels) / n;
    state.counters["rebuilt"] = sum.rebuilt / n;
    state.counters["triangles"] = sum.triangles / n;
    if (playing && autoplay)
        state.counters["levels_ended"] = autoplay->levelsWon + autoplay->levelsLost - levelsBefore;
    std::string label = which == kBlank   ? "blank"
                        : which == kBoard ? "board alone"
                                          : "board + in-game screen";
    state.SetLabel(label + (playing ? ", playing" : ", idle"));
    Engine::Runtime::Reset();
}
BENCHMARK(BM_InGameFrame)
    ->ArgsProduct({{kBlank, kBoard, kBoardAndScreen}, {kIdle}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InGameFrame)
    ->ArgsProduct({{kBlank, kBoard, kBoardAndScreen}, {kPlaying}})
    ->Iterations(kPlayingFrames)
    ->Unit(benchmark::kMillisecond);
}  // namespace
