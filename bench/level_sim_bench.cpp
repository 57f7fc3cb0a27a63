// Full headless simulation of one level, start to win or loss, at a fixed 60
// frames per second of game time: a 7 by 10 board (one hidden row) with two rows of
// start containers, 30 moves, five colours, an objective large enough that the
// level is usually played to its last move, played by the greedy autoplay. Reports
// levels simulated per second of one core and the frames and moves they took. A
// long run reports whether later levels cost more CPU or memory than early ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/runtime.h"
#include "headless/container_notation.h"
#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "headless/scratch_data_folder.h"
#include "level_data/level_document.h"

namespace {

using namespace Tavo::Features::GamePlay;

std::string SevenByTenDocument() {
    OriginalLevelData doc;
    doc.grid_size = {7, 10};
    doc.move_count = 25;  // the override below sets the budget to exactly 30
    Objective jellies;
    jellies.ItemIdentifier.item_type = "JELLY";
    jellies.Amount = 120;
    doc.objectives.push_back(jellies);
    doc.item_type_probabilities.Set("JELLY", 10.0f);
    doc.item_type_probabilities.Set("CANDY", 1.0f);
    doc.jelly_color_pool = {"Color1", "Color2", "Color3", "Color4", "Color5"};
    Engine::OrderedMap<std::string, float> weights;
    for (int i = 0; i < 5; ++i)
        weights.Set(std::to_string(i), 1.0f);
    doc.jelly_color_count_probabilities.Set("0", weights);
    // Neighbours never share a colour across their borders, so play starts quiet.
    const char* rows[2][7] = {
        {"RG/BY", "PR/PR", "GB/GB", "YP/YP", "RB/RB", "F1:GY/GY", "PB/PB"},
        {"BY/RG", "GY/GY", "PR/PR", "BG/BG", "YP/YP", "RB/RB", "GY/GY"},
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) {
            CellContainerData cell;
            cell.Index = y * 7 + x;
            cell.ItemContainerData = *ParseContainerNotation(rows[y][x]);
            doc.cell_container_data_collection.push_back(cell);
        }
    return Engine::Json::ToJson(doc);
}

// state.range(0): frames of game time per simulated frame (1: every frame at 60
// fps; the level bot fast-forwards with kBotFramesPerStep, same drops and outcome).
void BM_LevelSimulation(benchmark::State& state) {
    const int framesPerStep = static_cast<int>(state.range(0));
    Engine::Debug::SetStderrEnabled(false);
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    auto config = HeadlessLevel::ConfigWithDocument(2, SevenByTenDocument());
    Tavo::Features::LevelV2::CustomLevelModel budget;
    budget.levelId = 2;
    budget.customType = Tavo::Features::LevelV2::CustomLevelModel::CustomType::Replace;
    budget.move = 30;
    budget.rainbowObjective = 120;
    config->customLevelConfig->customLevelData.push_back(budget);
    int64_t levels = 0, frames = 0, wins = 0, moves = 0;
    int behaviours = 0;
    {
        Tavo::Headless::ScratchDataFolder dataFolder;
        HeadlessLevel level(config);
        uint32_t seed = 1;
        for (auto _ : state) {
            PlayResult r = PlayLevel(level, 2, seed++, Policy::Greedy, 400000, framesPerStep);
            benchmark::DoNotOptimize(r.won);
            ++levels;
            frames += r.frames;
            moves += r.movesUsed;
            if (r.won) ++wins;
        }
        // Every live behaviour, pooled ones included, is visited by each frame.
        behaviours = Engine::Runtime::BehaviourCount();
    }
    Engine::Runtime::Reset();
    Engine::ObjectPool::Clear();
    state.counters["levels_per_s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
    state.counters["frames_per_level"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(levels, 1));
    state.counters["moves_per_level"] =
        static_cast<double>(moves) / static_cast<double>(std::max<int64_t>(levels, 1));
    state.counters["behaviours"] = behaviours;
    state.counters["win_rate"] =
        static_cast<double>(wins) / static_cast<double>(std::max<int64_t>(levels, 1));
}
BENCHMARK(BM_LevelSimulation)
    ->ArgName("frames_per_step")
    ->Arg(1)
    ->Arg(kBotFramesPerStep)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One long run in one scene, as a bot worker plays it: levels per CPU second and
// resident memory in each tenth of the run, to see whether later levels cost more
// than early ones. WOBBLE_LONG_RUN_LEVELS sets the length (default 10,000).
void BM_LevelSimulationLongRun(benchmark::State& state) {
    const char* length = std::getenv("WOBBLE_LONG_RUN_LEVELS");
    const int total = std::max(10, length ? std::atoi(length) : 10000);
    const int tenth = total / 10;
    Engine::Debug::SetStderrEnabled(false);
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    auto config = HeadlessLevel::ConfigWithDocument(2, SevenByTenDocument());
    for (auto _ : state) {
        Tavo::Headless::ScratchDataFolder dataFolder;
        HeadlessLevel level(config);
        std::vector<double> rates, memory;
        double started = CpuSeconds();
        for (int i = 0; i < tenth * 10; ++i) {
            PlayResult r = PlayLevel(level, 2, static_cast<uint32_t>(i % 1000) + 1, Policy::Greedy,
                                     400000, kBotFramesPerStep);
            benchmark::DoNotOptimize(r.won);
            if ((i + 1) % tenth != 0) continue;
            double now = CpuSeconds();
            rates.push_back(tenth / (now - started));
            memory.push_back(ResidentMegabytes());
            started = now;
        }
        for (std::size_t k = 0; k < rates.size(); ++k)
            std::fprintf(stderr, "levels %d-%d: %.1f levels per CPU second, %.1f MB resident\n",
                         static_cast<int>(k) * tenth + 1, static_cast<int>(k + 1) * tenth, rates[k],
                         memory[k]);
        state.counters["first_tenth_levels_per_s"] = rates.front();
        state.counters["last_tenth_levels_per_s"] = rates.back();
        state.counters["first_tenth_rss_mb"] = memory.front();
        state.counters["last_tenth_rss_mb"] = memory.back();
    }
    Engine::Runtime::Reset();
    Engine::ObjectPool::Clear();
}
// The seeds repeat every 1,000 levels, so each tenth plays the same games as the first.
BENCHMARK(BM_LevelSimulationLongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
