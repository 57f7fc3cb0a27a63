#pragma once
// The balance report of a level path: per level the human-like and greedy win
// rates, the moves used, the mechanics, and flags where the path goes wrong.
//   unwinnable          the human-like player never won
//   spike               far harder than the levels around it
//   breather missing    after a hard level, neither of the next two is easier
//                       than the levels around the hard one
//   too easy            past the first levels: won nearly always, well above the
//                       levels around it, or with half the budget left unused
// A "hard" level is one clearly below the median of its neighbours (up to five on
// each side); one hard level about every ten is the designed wave.

#include <filesystem>
#include <string>
#include <vector>

#include "headless/level_mechanics.h"
#include "level_runs.h"

namespace WobbleBot {

struct LevelBalance {
    int levelNumber = 0;
    std::string name;
    Tavo::Features::GamePlay::LevelMechanics mechanics;
    LevelTally human;
    LevelTally greedy;
    double neighbourhood = 0.0;  // median human-like win rate of the neighbours
    bool hard = false;
    std::vector<std::string> flags;
};

// Fills neighbourhood, hard and flags of every level, in path order.
void FlagLevels(std::vector<LevelBalance>& levels);

// Writes DIR/index.html (self-contained: the chart is inline SVG) and DIR/chart.svg.
// False with the reason in `error` when the folder or a file cannot be written.
bool WriteBalanceReport(const std::filesystem::path& dir, const std::vector<LevelBalance>& levels,
                        int seeds, std::string* error);

}  // namespace WobbleBot
