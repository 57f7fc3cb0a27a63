#pragma once
// Runs the game: applies the options, loads the "Game" scene and drives the frame
// loop until the frame budget is spent or the application quits.

#include "app/app_options.h"

namespace Tavo::App {

// Returns the process exit code.
int RunGame(const AppOptions& options);

}  // namespace Tavo::App
