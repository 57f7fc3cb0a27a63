/*
 * Collects the files a run needs but cannot read, following names from one document to the next:
 * the main configuration names the other files, and the catalogue names the level documents. A
 * missing catalogue ends the walk early, since no level names are then known.
 */
#include "app/assets_check.h"

#include "engine/json_record.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "level_data/original_level_config.h"

namespace Tavo::App {
namespace {

// Reads `relative` into `into` when it is there; records it as missing when not.
template <class T>
bool ReadIfPresent(const std::filesystem::path& root, const std::string& relative, T& into,
                   std::vector<std::string>& missing) {
    auto text = AssetLocator::ReadText(root / relative);
    if (!text) {
        missing.push_back(relative);
        return false;
    }
    Engine::Json::ReadReport ignored;  // content errors are the loaders' to report
    if (auto tree = Engine::Json::Parse(*text, &ignored); tree && tree->is_object())
        Engine::Json::FromTree(*tree, into, &ignored);
    // Readable text that is not valid JSON still returns true; the target object then keeps its
    // defaults.
    return true;
}

}  // namespace

std::vector<std::string> MissingAssets(const std::filesystem::path& root) {
    std::vector<std::string> missing;
    GameConfigFiles files;
    // The result is ignored: when this file is missing, the default names are checked all the
    // same.
    ReadIfPresent(root, "config/game_config.json", files, missing);
    for (const std::string* name : {&files.gameplayConfig, &files.customLevelConfig,
                                    &files.iapShopConfig, &files.homeConfig}) {
        if (name->empty()) continue;
        if (!AssetLocator::ReadText(root / "config" / *name)) missing.push_back("config/" + *name);
    }
    if (files.originalLevelConfig.empty()) return missing;
    Features::GamePlay::OriginalLevelConfig catalogue;
    if (!ReadIfPresent(root, "config/" + files.originalLevelConfig, catalogue, missing))
        return missing;
    if (catalogue.levelData.empty()) catalogue.ConvertToLevelConfigModel();
    // An empty catalogue has to add an entry, or the empty result would read as nothing missing.
    if (catalogue.levelData.empty())
        missing.push_back("config/" + files.originalLevelConfig + " (it names no level)");
    for (const auto& level : catalogue.levelData) {
        // Folder levels and asset level_003.json give levels/level_003.json, taken from the root
        // and not from config.
        const std::string relative =
            (std::filesystem::path(catalogue.dataFolder) / level.textAsset).string();
        if (!AssetLocator::ReadText(root / relative)) missing.push_back(relative);
    }
    return missing;
}

}  // namespace Tavo::App
