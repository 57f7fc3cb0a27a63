#pragma once
// The root configuration: one reference per sub-configuration, in this order. It is
// loaded once at start from assets/config/game_config.json, which names the file of
// each sub-configuration, and is read-only afterwards.
//
// The sub-configurations of other parts of the game (materials, particles, the
// prefab table, the home screen) stay null until those parts
// add their records and loaders; their file names are already kept in `files`.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "framework/base_config.h"
#include "level_data/custom_level_config.h"
#include "level_data/gameplay_config.h"
#include "level_data/original_level_config.h"

namespace Tavo::Modules {
struct CheatCodeConfig;
}

namespace Tavo {

class MaterialConfig;
class ParticleConfig;
class PrefabConfig;
class HomeConfig;
class IapShopConfig;
namespace Features::Combo {
class ComboConfig;
}

// game_config.json: the file of each sub-configuration, relative to assets/config.
struct GameConfigFiles {
    std::string gridConfig;
    std::string gameplayConfig = "gameplay_config.json";
    std::string materialConfig;
    std::string particleConfig;
    std::string originalLevelConfig = "original_level_config.json";
    std::string customLevelConfig = "custom_level_config.json";
    std::string prefabConfig;
    std::string homeConfig;
    std::string iapShopConfig = "iap_shop_config.json";
    std::string comboConfig;
    std::string tieSquareConfig;
    std::string cheatCodeConfig = "cheat_code_config.json";

    static void DescribeJson(Engine::Json::Shape<GameConfigFiles>& s) {
        using F = GameConfigFiles;
        s.Field("gridConfig", &F::gridConfig)
            .Field("gameplayConfig", &F::gameplayConfig)
            .Field("materialConfig", &F::materialConfig)
            .Field("particleConfig", &F::particleConfig)
            .Field("originalLevelConfig", &F::originalLevelConfig)
            .Field("customLevelConfig", &F::customLevelConfig)
            .Field("prefabConfig", &F::prefabConfig)
            .Field("homeConfig", &F::homeConfig)
            .Field("iapShopConfig", &F::iapShopConfig)
            .Field("comboConfig", &F::comboConfig)
            .Field("tieSquareConfig", &F::tieSquareConfig)
            .Field("cheatCodeConfig", &F::cheatCodeConfig);
    }
};

class GameConfig : public BaseConfig {
public:
    std::shared_ptr<Features::GamePlay::GridConfig> gridConfig;
    std::shared_ptr<Features::GamePlay::GameplayConfig> gameplayConfig;
    std::shared_ptr<MaterialConfig> materialConfig;
    std::shared_ptr<ParticleConfig> particleConfig;
    std::shared_ptr<Features::GamePlay::OriginalLevelConfig> originalLevelConfig;
    std::shared_ptr<Features::LevelV2::CustomLevelConfig> customLevelConfig;
    std::shared_ptr<PrefabConfig> prefabConfig;
    std::shared_ptr<HomeConfig> homeConfig;
    std::shared_ptr<IapShopConfig> iapShopConfig;
    std::shared_ptr<Features::Combo::ComboConfig> comboConfig;
    std::shared_ptr<Features::SquareTie::TieSquareConfig> tieSquareConfig;
    std::shared_ptr<Modules::CheatCodeConfig> cheatCodeConfig;

    GameConfigFiles files;                // where each sub-configuration came from
    std::filesystem::path assetsRoot;     // the assets folder it was loaded from
    std::vector<std::string> loadErrors;  // every problem met while loading (also logged)
    // The override check of the override file as written; overrides with errors are
    // removed from customLevelConfig, so play never sees them: one logged line each
    // in refusedOverrides.
    std::vector<Features::GamePlay::LevelIssue> overrideIssues;
    std::vector<std::string> refusedOverrides;

    // Loads the configuration from `assetsRoot` (default: AssetLocator::AssetsRoot()).
    // Never fails: a missing or broken file is logged, listed in loadErrors, and
    // leaves that sub-configuration at its defaults (an empty catalogue when the
    // catalogue itself is lost), so the game still starts.
    static std::shared_ptr<GameConfig> Load(std::optional<std::filesystem::path> assetsRoot = {});
};

// Reads a configuration record from a JSON file: nullopt (with one line per problem
// in `errors`) when the file is missing, malformed or holds values of the wrong type.
template <class T>
std::optional<T> LoadConfigFile(const std::filesystem::path& path,
                                std::vector<std::string>& errors);

}  // namespace Tavo
