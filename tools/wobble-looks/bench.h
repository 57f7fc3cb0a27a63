#pragma once
// wobble-looks --bench: what drawing costs, side by side in one run.

namespace WobbleLooks {
// Returns the process exit code.
int RunBench(int width, int height, bool window, int frames);
}  // namespace WobbleLooks
