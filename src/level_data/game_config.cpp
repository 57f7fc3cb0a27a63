/*
 * Builds the one GameConfig object the game reads. Load first reads game_config.json, because the
 * names it yields decide which further files are opened, and then fills each sub-configuration
 * through LoadConfigFile, directly or by way of LoadInto. Problems travel as text lines in the
 * shared loadErrors list instead of stopping the load, so a failed file leaves its defaults in
 * place. The level catalogue is completed before the custom overrides are checked against it, and
 * everything collected is logged at the end.
 */
#include "level_data/game_config.h"

#include "board/combo_config.h"
#include "devtools/cheat_code.h"
#include "economy/iap_shop_config.h"
#include "engine/log.h"
#include "level_data/asset_locator.h"
#include "level_data/custom_level_check.h"
#include "screens/home_config.h"

namespace Tavo {

template <class T>
std::optional<T> LoadConfigFile(const std::filesystem::path& path,
                                std::vector<std::string>& errors) {
    std::string why;
    auto text = AssetLocator::ReadText(path, &why);
    if (!text) {
        errors.push_back("Configuration file cannot be read: " + path.string() + ": " + why);
        return std::nullopt;
    }
    // Parse, FromTree and Validate share this one report, so a single emptiness test at the end
    // decides whether the value may be used.
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(*text, &report);
    T value{};
    if (tree && !tree->is_object())
        report.Add("$", "expected an object, found " + Engine::Json::KindName(*tree));
    else if (tree)
        Engine::Json::FromTree(*tree, value, &report);
    // Validate is optional: a record type without a matching static Validate compiles to no check
    // here. It runs only on a report that is still empty, so its range rules never judge fields
    // that failed to read.
    if constexpr (requires { T::Validate(value, report); })
        if (tree && report.Empty()) T::Validate(value, report);
    for (const auto& issue : report.Issues())
        errors.push_back("Configuration error in " + path.string() + ": " + issue.path + ": " +
                         issue.message);
    // A partly filled value is never handed out: one issue discards the whole record, and the
    // caller falls back to complete defaults.
    if (!report.Empty()) return std::nullopt;
    return value;
}

// The template body lives in this source file, so each record type used from another source file
// needs an explicit instantiation here, or that file fails to link.
template std::optional<Features::GamePlay::GameplayConfig> LoadConfigFile(
    const std::filesystem::path&, std::vector<std::string>&);
template std::optional<Features::GamePlay::OriginalLevelConfig> LoadConfigFile(
    const std::filesystem::path&, std::vector<std::string>&);
template std::optional<Features::LevelV2::CustomLevelConfig> LoadConfigFile(
    const std::filesystem::path&, std::vector<std::string>&);
template std::optional<Modules::CheatCodeConfig> LoadConfigFile(const std::filesystem::path&,
                                                                std::vector<std::string>&);
template std::optional<IapShopConfig> LoadConfigFile(const std::filesystem::path&,
                                                     std::vector<std::string>&);

namespace {
// Loads one sub-configuration into `slot`, or leaves the defaults there.
template <class T>
void LoadInto(std::shared_ptr<T>& slot, const std::filesystem::path& configDir,
              const std::string& file, std::vector<std::string>& errors) {
    // The slot is filled before the file name is looked at, so it is non-null even when the name
    // is empty or the load fails.
    slot = std::make_shared<T>();
    if (file.empty()) return;
    if (auto loaded = LoadConfigFile<T>(configDir / file, errors)) *slot = std::move(*loaded);
}
}  // namespace

std::shared_ptr<GameConfig> GameConfig::Load(std::optional<std::filesystem::path> root) {
    auto config = std::make_shared<GameConfig>();
    config->assetsRoot = root ? *root : AssetLocator::AssetsRoot();
    const auto configDir = config->assetsRoot / "config";
    auto& errors = config->loadErrors;

    // On failure `files` keeps the default names from GameConfigFiles, so the loads below still
    // try files such as gameplay_config.json.
    if (auto files = LoadConfigFile<GameConfigFiles>(configDir / "game_config.json", errors))
        config->files = std::move(*files);

    config->gridConfig = std::make_shared<Features::GamePlay::GridConfig>();
    LoadInto(config->gameplayConfig, configDir, config->files.gameplayConfig, errors);
    LoadInto(config->originalLevelConfig, configDir, config->files.originalLevelConfig, errors);
    LoadInto(config->customLevelConfig, configDir, config->files.customLevelConfig, errors);
    config->tieSquareConfig = std::make_shared<Features::SquareTie::TieSquareConfig>();
    LoadInto(config->comboConfig, configDir, config->files.comboConfig, errors);
    LoadInto(config->cheatCodeConfig, configDir, config->files.cheatCodeConfig, errors);
    // Without a readable price list the shipped prices hold: a lose screen or booster
    // popup must always find a price.
    config->iapShopConfig = std::make_shared<IapShopConfig>(IapShopConfig::Defaults());
    if (!config->files.iapShopConfig.empty())
        if (auto prices =
                LoadConfigFile<IapShopConfig>(configDir / config->files.iapShopConfig, errors))
            *config->iapShopConfig = std::move(*prices);
    // Without a readable home configuration the shipped unlock level holds.
    config->homeConfig = std::make_shared<HomeConfig>();
    if (!config->files.homeConfig.empty())
        if (auto home = LoadConfigFile<HomeConfig>(configDir / config->files.homeConfig, errors))
            *config->homeConfig = *home;

    // The numbering and the level texts come before the override check below, which takes this
    // catalogue as an argument.
    auto& catalogue = *config->originalLevelConfig;
    // A catalogue that lists files but no entries is numbered in file order.
    if (catalogue.levelData.empty() && !catalogue.listLevelDataFiles.empty())
        catalogue.ConvertToLevelConfigModel();
    if (!catalogue.LoadTexts(config->assetsRoot))
        errors.push_back("Some level documents could not be read");

    // The game plays only overrides that pass their check; the issues as written are
    // kept for the level lint.
    auto& custom = *config->customLevelConfig;
    const std::string source = config->files.customLevelConfig;
    // Check must run before RefuseBroken, which removes the broken overrides from `custom`; in the
    // other order their issues would be missing from overrideIssues.
    config->overrideIssues = Features::GamePlay::CustomLevelCheck::Check(custom, catalogue, source);
    if (Features::GamePlay::LevelDocumentCheck::HasErrors(config->overrideIssues))
        config->refusedOverrides =
            Features::GamePlay::CustomLevelCheck::RefuseBroken(custom, catalogue, source);

    for (const auto& error : errors)
        Engine::Debug::LogError(error);
    for (const auto& refused : config->refusedOverrides)
        Engine::Debug::LogError(refused);
    return config;
}

}  // namespace Tavo
