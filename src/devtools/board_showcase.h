#pragma once
// A board filled with every look the game draws (jellies of all colours and
// shapes, rainbow, candies, ice and wooden boxes of each level, a highlighted
// column, a held container above the board), for screenshots, look reviews and the
// drawing benchmark. Builds into the active scene.

#include <cstdint>

#include "engine/camera.h"

namespace Tavo::Features::GamePlay {
class Grid;
}

namespace Tavo::DevTools {

struct ShowcaseOptions {
    int width = 7;
    int height = 11;  // the top row stays hidden, as in play
    int filledRows = 9;
    uint32_t seed = 1;
    int highlightColumn = 2;
    bool heldContainer = true;
};

struct Showcase {
    Engine::Camera* camera = nullptr;
    Features::GamePlay::Grid* grid = nullptr;
};

// Registers the board looks on the pooled configuration, then builds.
Showcase BuildBoardShowcase(const ShowcaseOptions& options);

}  // namespace Tavo::DevTools
