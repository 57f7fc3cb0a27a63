#pragma once
// What a level asks of the player, read from its document and its overrides: board
// size, colours, the obstacles and their strengths, candies, tie squares, colour
// objectives and rainbow blocks. The balance report prints it per level and the
// level generator checks its proposals against the mechanic mix it was asked for.

#include <string>
#include <vector>

#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {

struct LevelMechanics {
    int width = 0;
    int height = 0;
    int colours = 0;
    int budget = 0;  // the moves the player gets, overrides applied
    int startContainers = 0;
    bool candies = false;  // generated, placed or asked for
    int iceCount = 0;
    int iceMaxLevel = 0;
    int woodCount = 0;
    int woodMaxLevel = 0;
    std::vector<int> ties;  // width of each tie square, in containers
    int colourObjectives = 0;
    int rainbowBlocks = 0;   // rainbow jellies in the start layout
    std::string objectives;  // e.g. "40 jellies, 3 ice, 12 red"

    // Short tags, e.g. "candy ice2 wood1 tie4 colour rainbow"; "jelly" when none.
    std::string Tags() const;
};

// The mechanics of catalogue level `levelNumber` of `config`; empty (width 0) when
// its document cannot be read.
LevelMechanics DescribeLevelMechanics(const GameConfig& config, int levelNumber);

}  // namespace Tavo::Features::GamePlay
