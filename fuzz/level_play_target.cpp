// A level document that passes the check, played on the real board: a few drops in
// columns taken from the input, and the board must always come to rest again.
#include <functional>
#include <memory>
#include <string>

#include "board/level_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "headless/headless_level.h"
#include "headless/scratch_data_folder.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"
#include "targets.h"

namespace WobbleFuzz {

using namespace Tavo::Features::GamePlay;

int LevelPlay(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetStderrEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Documents with errors stop here, before the configuration, scratch folder or engine is
    // touched.
    if (LevelDocumentCheck::HasErrors(LevelDocumentCheck::Check(text, "fuzz"))) return 0;

    static const std::shared_ptr<Tavo::GameConfig> shipped = Tavo::GameConfig::Load();
    static Tavo::Headless::ScratchDataFolder dataFolder;
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    const std::size_t hash = std::hash<std::string>{}(text);
    // The seed is the low 32 bits of the text's hash, so within one build the same document gets
    // the same random sequence and the same columns.
    Engine::Random::InitState(static_cast<std::uint32_t>(hash));
    {
        HeadlessLevel level(HeadlessLevel::ConfigWithDocument(2, text, shipped));
        level.Load(2);
        const NormalLevelData* definition = level.Controller().GetLevelData();
        FUZZ_CHECK(definition != nullptr);
        const int width = definition->GetGridSize().x;
        for (int drop = 0; drop < 6 && !level.IsDecided(); ++drop) {
            // The wait may end because the level was decided, which is no failure.
            FUZZ_CHECK(level.WaitUntilReadyToDrop(20000) || level.IsDecided());
            if (level.IsDecided()) break;
            // Each drop shifts the hash four bits further. With width 6 and hash 419, drops 0, 1
            // and 2 go to columns 5, 2 and 1.
            const int column =
                static_cast<int>((hash >> (drop * 4)) % static_cast<std::size_t>(width));
            level.Drop(column, 20000);
            FUZZ_CHECK(level.RunUntilStill(20000));
        }
    }
    // The inner block has ended, so the level is destroyed before the runtime is reset.
    Engine::Runtime::Reset();
    return 0;
}

}  // namespace WobbleFuzz
