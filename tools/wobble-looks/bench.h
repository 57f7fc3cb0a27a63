#pragma once
// wobble-looks --bench: what drawing costs, side by side in one run. Each case
// runs in a child process of its own, so each reports its own peak memory.

#include <string>

namespace Tavo::Features::GamePlay {
class Grid;
}

namespace WobbleLooks {
struct BenchOptions {
    int width = 540;
    int height = 1170;
    int frames = 300;  // frames measured per figure, split over the rounds
    int rounds = 5;    // each figure is measured this often; the spread is over them
    std::string self;  // this program, to start the cases
};
// Runs every case and prints the figures against their aims; the exit code.
int RunBench(const BenchOptions& options);
// One case in this process ("offscreen", "window-software", "window-gpu"); prints
// one line of figures for the parent. The exit code.
int RunBenchCase(const std::string& name, const BenchOptions& options);
// Runs `frames` frames of a board kept mid-cascade (merges, splashes, refills).
void RunCascade(Tavo::Features::GamePlay::Grid* grid, int frames);
}  // namespace WobbleLooks
