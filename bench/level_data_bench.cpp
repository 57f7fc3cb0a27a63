// What level data costs the player: loading the whole configuration at start-up
// (every level document read and checked once), and converting one level document
// when a level starts. Reports only; nothing here asserts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/log.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"
#include "level_data/level_data.h"

using namespace Tavo::Features::GamePlay;

namespace {

std::shared_ptr<Tavo::GameConfig> ShippedConfig() {
    Engine::Debug::SetStderrEnabled(false);
    return Tavo::GameConfig::Load(WOBBLE_SOURCE_ASSETS);
}

// Start-up: read game_config.json, the sub-configurations and every document.
void BM_LoadGameConfig(benchmark::State& state) {
    Engine::Debug::SetStderrEnabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tavo::GameConfig::Load(WOBBLE_SOURCE_ASSETS));
}
BENCHMARK(BM_LoadGameConfig)->Unit(benchmark::kMillisecond);

// Level start: the largest shipped document parsed and converted.
void BM_LoadDataFromString(benchmark::State& state) {
    auto config = ShippedConfig();
    const std::string text = config->originalLevelConfig->GetLevelDataInString(16);
    for (auto _ : state) {
        NormalLevelData level;
        benchmark::DoNotOptimize(level.LoadDataFromString(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadDataFromString)->Unit(benchmark::kMicrosecond);

// The check that runs once per level before it is first played.
void BM_CheckLevel(benchmark::State& state) {
    auto config = ShippedConfig();
    const std::string text = config->originalLevelConfig->GetLevelDataInString(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelDocumentCheck::Check(text, "level 16"));
}
BENCHMARK(BM_CheckLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
