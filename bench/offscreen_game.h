#pragma once
// The start of the drawn-frame benchmarks: the game scene drawn off-screen at the
// game's 540 x 1170, on fixed 60 Hz frames. The caller keeps a scratch data folder
// (Headless::ScratchDataFolder) alive for the run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/display.h"
#include "app/game_scene.h"
#include "engine/random.h"
#include "engine/rendering.h"
#include "engine/runtime.h"

namespace Bench {

// Resets the runtime, seeds the shared generator where `seed` is given, opens the
// off-screen display and loads the scene (no frame run yet). False, with the
// benchmark skipped and the reason said, where this build cannot draw.
inline bool StartOffscreenGame(benchmark::State& state,
                               std::optional<std::uint32_t> seed = std::nullopt) {
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    if (seed) Engine::Random::InitState(*seed);
    std::string error;
    auto backend = Tavo::App::CreateOffscreenDisplay(540, 1170, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return false;
    }
    Engine::Rendering::Install();
    Engine::Rendering::SetBackend(std::move(backend));
    Engine::Rendering::OpenWindow({}, error);
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/true});
    return true;
}

}  // namespace Bench
