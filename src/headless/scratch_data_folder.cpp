#include "headless/scratch_data_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace Tavo::Headless {

ScratchDataFolder::ScratchDataFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "wobbledrop-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        m_path = pattern;
    } else {
        // Still away from the player's record: the store then only lives in memory.
        m_path = (base / "wobbledrop-run-unwritable").string();
        Engine::Debug::LogWarning("Cannot make a scratch data folder under " + base.string());
    }
    Engine::PlayerPrefs::Close();
    // Everything here is removed with the folder: nothing needs to wait for the disk.
    Engine::PlayerPrefs::SetDurable(false);
    Engine::Application::SetPersistentDataPath(m_path);
}

ScratchDataFolder::~ScratchDataFolder() {
    Engine::PlayerPrefs::Close();
    Engine::PlayerPrefs::SetDurable(true);
    Engine::Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace Tavo::Headless
