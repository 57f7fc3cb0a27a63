#pragma once
// wobble-looks --bench: what drawing costs, side by side in one run.

namespace Tavo::Features::GamePlay {
class Grid;
}

namespace WobbleLooks {
// Returns the process exit code.
int RunBench(int width, int height, bool window, int frames);
// Runs `frames` frames of a board kept mid-cascade (merges, splashes, refills).
void RunCascade(Tavo::Features::GamePlay::Grid* grid, int frames);
}  // namespace WobbleLooks
