#pragma once
// One bot job is a level played by one policy over a range of seeds; its tally is
// what the text report and the balance report are made of. Tallies travel from the
// worker processes as one line of numbers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless/level_autoplay.h"
#include "level_data/game_config.h"

namespace WobbleBot {

using Tavo::Features::GamePlay::Policy;

struct LevelJob {
    std::string name;
    std::shared_ptr<Tavo::GameConfig> config;
    int levelNumber = 0;
    Policy policy = Policy::Greedy;
};

struct LevelTally {
    bool built = true;
    int runs = 0;
    int wins = 0;
    int outOfMoves = 0;
    int outOfSpace = 0;
    int stuck = 0;
    int budget = 0;
    long long movesUsed = 0;
    long long frames = 0;
    std::string drops;  // --print-drops: one line per game

    double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    double MeanMoves() const { return runs ? static_cast<double>(movesUsed) / runs : 0.0; }
    std::string Serialise() const;
    static std::optional<LevelTally> Parse(const std::string& text);
};

struct SeedRange {
    std::uint32_t first = 1;
    int count = 50;
};

// Plays every job over the seeds on `workers` processes; tallies by job. nullopt
// with the reason in `error` when a worker failed.
// `framesPerStep`: see PlayLevel (the outcome does not depend on it).
std::optional<std::vector<LevelTally>> PlayJobs(const std::vector<LevelJob>& jobs, SeedRange seeds,
                                                int workers, bool printDrops, int framesPerStep,
                                                std::string* error);

}  // namespace WobbleBot
