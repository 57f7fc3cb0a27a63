#pragma once
// Automatic play for the level bot, the simulation benchmark and QA.
//   greedy      for each column, puts the held container where it would land, runs
//               the real match search, and scores what would merge, which
//               objectives it serves and how high the stack grows; the best wins.
//   human-like  sees what a player sees (the board and the held container, never
//               the next one), judges the same things less exactly (seeded noise on
//               every column's score, height only noticed once the stack is high)
//               and now and then drops a little off where it meant to. Its win rate
//               is the level's difficulty estimate.
// PlayLevel plays a whole level with either through HeadlessLevel.

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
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

enum class Policy { Greedy, HumanLike };
std::string_view PolicyName(Policy policy);

// The human-like player's choices; one per game, seeded, so a game replays exactly.
class HumanLikeChooser {
public:
    explicit HumanLikeChooser(std::uint32_t seed);
    int ChooseColumn(const NormalLevelController& controller, Grid& grid);

private:
    std::mt19937 m_Rng;
};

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
// seeds the shared generator and plays with `policy` until the first win or loss.
// The policy never looks at the moves left, so a game with a larger budget plays
// the same drops up to the smaller budget's end.
// `framesPerStep` > 1 fast-forwards: each simulated frame covers that many frames
// of game time. The computer drops in one frame and otherwise only waits for the
// board's animations, which end in the same order at any frame length, so the
// drops, the events and the outcome stay the same (frames counts steps then).
PlayResult PlayLevel(HeadlessLevel& level, int levelNumber, std::uint32_t seed,
                     Policy policy = Policy::Greedy, int maxFrames = 400000, int framesPerStep = 1);

// The fast-forward the level bot and the generator use.
constexpr int kBotFramesPerStep = 4;

}  // namespace Tavo::Features::GamePlay
