#pragma once
// Automatic play for the level bot, the simulation benchmark and QA: a greedy
// policy that, for each column, puts the held container where it would land, runs
// the real match search, and scores what would merge, which objectives it serves
// and how high the stack grows; the best column wins. PlayLevel plays a whole level
// with it through HeadlessLevel.

#include <cstdint>
#include <optional>
#include <vector>

#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

class HeadlessLevel;
class NormalLevelController;
class Grid;

struct ColumnScore {
    int column = 0;
    int landingRow = -1;  // -1: the column cannot take a container
    double score = 0.0;
};

// Scores every column for the container held now (the board is left unchanged).
std::vector<ColumnScore> ScoreColumns(HeadlessLevel& level);
// The column to drop into: the best score, the lowest landing row on ties, then
// the leftmost. On level 1 while the first-play tutorial runs, column 0.
int ChooseColumn(HeadlessLevel& level);
// The same for a level running in any scene (the game's own autoplay).
std::vector<ColumnScore> ScoreColumns(const NormalLevelController& controller, Grid& grid);
int ChooseColumn(const NormalLevelController& controller, Grid& grid);

struct PlayResult {
    bool built = false;  // the level could be loaded
    bool won = false;
    std::optional<Common::LoseType> loss;
    bool stuck = false;  // neither won nor lost within the frame budget
    int movesBudget = 0;
    int movesUsed = 0;
    int frames = 0;
    std::vector<int> columns;  // where each container was dropped, in order
};

// Loads the player's level `levelNumber` into `level` (disposing what it held),
// seeds the shared generator and plays greedily until the first win or loss.
PlayResult PlayLevel(HeadlessLevel& level, int levelNumber, std::uint32_t seed,
                     int maxFrames = 400000);

}  // namespace Tavo::Features::GamePlay
