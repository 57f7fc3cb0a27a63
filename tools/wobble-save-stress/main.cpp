// wobble-save-stress: saves the player record in a tight loop, for crash testing.
// Each round reads nothing back: it advances `level` by one, writes the record with
// a few values derived from it (so a reader can tell a complete record from a mixed
// one) and saves the store in one transaction. It prints "ready" once the first save
// is on disk, then keeps going until killed or until --seconds have passed.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/number_checks.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/data_controller.h"
#include "flow/player_secret.h"
#include "flow/storage/player_prefs_module.h"

int main(int argc, char** argv) {
    CLI::App cli{"Save the player record in a loop until killed (crash-safety testing)."};
    std::string dataDir;
    double seconds = 10.0;
    int padding = 64;
    cli.add_option("--data-dir", dataDir, "Folder of the preference store")->required();
    cli.add_option("--seconds", seconds, "Stop after this long")->check(Tavo::App::NumberAbove(0));
    cli.add_option("--padding", padding, "Extra entries per record (makes each save larger)")
        ->check(Tavo::App::WholeAtLeast(0));
    CLI11_PARSE(cli, argc, argv);

    // Quiet while saving in a loop, but a failure is told with the store's reason.
    Engine::Debug::SetStderrEnabled(false);
    std::vector<std::string> errors;
    Engine::Debug::AddListener([&](Engine::LogType type, const std::string& message) {
        if (type == Engine::LogType::Error &&
            std::find(errors.begin(), errors.end(), message) == errors.end())
            errors.push_back(message);
    });
    Engine::Application::SetPersistentDataPath(dataDir);
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;
    const std::string key(Tavo::DataController::PLAYER_DATA_KEY);
    Tavo::PlayerSecret record;
    try {
        record = secure.GetObject<Tavo::PlayerSecret>(key, Tavo::PlayerSecret{});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wobble-save-stress: cannot read the stored player record in %s: %s\n",
                     dataDir.c_str(), e.what());
        return 1;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool announced = false;
    int rounds = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        record.AddLevel();
        record.gold = record.level * 7;
        record.dictUserVersion.Set("check", std::to_string(record.level));
        for (int i = 0; i < padding; ++i)
            record.dictUserVersion.Set("pad" + std::to_string(i),
                                       std::to_string(record.level * 1000 + i));
        record.SaveLastPlayTime();
        secure.SetObject(key, record);
        if (!Engine::PlayerPrefs::Save()) {
            std::fprintf(stderr, "wobble-save-stress: cannot save in %s\n", dataDir.c_str());
            for (const auto& error : errors)
                std::fprintf(stderr, "  %s\n", error.c_str());
            return 1;
        }
        ++rounds;
        if (!announced) {
            std::printf("ready %d\n", record.level);
            std::fflush(stdout);
            announced = true;
        }
    }
    Engine::PlayerPrefs::Flush();  // leaves the journal checkpointed, as the game's quit does
    std::printf("done %d rounds, level %d\n", rounds, record.level);
    return 0;
}
