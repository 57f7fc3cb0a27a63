#pragma once
// Whether an assets folder holds what a game run needs, asked before the scene
// loads: a run without its configuration or levels would play an empty board.

#include <filesystem>
#include <string>
#include <vector>

namespace Tavo::App {

// The configuration files and the level documents the catalogue names that are
// missing or unreadable under `root`, as paths relative to it ("config/game_config.json",
// "levels/level_003.json"). Only existence counts; the loaders report broken content.
std::vector<std::string> MissingAssets(const std::filesystem::path& root);

}  // namespace Tavo::App
