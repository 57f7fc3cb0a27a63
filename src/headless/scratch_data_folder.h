#pragma once
// A fresh data folder for a headless run (the level bot, the scenario runner, the
// benchmarks): the scene's data controller then loads and saves a record of its own
// instead of the player's. The folder and everything in it go with the object, and
// the default data folder comes back. Saves meanwhile do not wait for the disk.

#include <string>

namespace Tavo::Headless {

class ScratchDataFolder {
public:
    ScratchDataFolder();
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace Tavo::Headless
