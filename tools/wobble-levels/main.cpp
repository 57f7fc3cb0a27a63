// wobble-levels: checks level documents and the level catalogue for designers.
//   wobble-levels lint                 every catalogue level and the overrides
//   wobble-levels lint FILE…           only these documents
// Prints one line per problem and exits with 1 when any level is broken.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"

using namespace Tavo::Features::GamePlay;
namespace fs = std::filesystem;

namespace {

struct Tally {
    int levels = 0;
    int errors = 0;
    int warnings = 0;
    void Print(const std::vector<LevelIssue>& issues) {
        for (const auto& issue : issues) {
            std::cout << issue.ToString() << "\n";
            (issue.severity == IssueSeverity::Error ? errors : warnings)++;
        }
    }
};

// The catalogue name of a file when it is one of the catalogue's documents.
std::string LabelFor(const fs::path& file, const Tavo::GameConfig& config) {
    const auto& catalogue = *config.originalLevelConfig;
    std::error_code ec;
    for (const auto& model : catalogue.levelData) {
        const auto listed = config.assetsRoot / catalogue.dataFolder / model.textAsset;
        if (fs::equivalent(listed, file, ec)) return catalogue.DescribeLevel(model.id);
    }
    return file.string();
}

int LintFiles(const std::vector<std::string>& files, const Tavo::GameConfig& config, Tally& tally) {
    for (const auto& name : files) {
        ++tally.levels;
        auto text = Tavo::AssetLocator::ReadText(name);
        if (!text) {
            tally.Print({{IssueSeverity::Error, name, "$", "cannot read the file"}});
            continue;
        }
        tally.Print(LevelDocumentCheck::Check(*text, LabelFor(name, config)));
    }
    return 0;
}

void LintCatalogue(const Tavo::GameConfig& config, Tally& tally) {
    for (const auto& error : config.loadErrors) {
        std::cout << "error: " << error << "\n";
        ++tally.errors;
    }
    const auto& catalogue = *config.originalLevelConfig;
    if (catalogue.levelData.size() < OriginalLevelConfig::kFirstLoopedLevelID) {
        std::cout << "error: catalogue: $.levelData: expected more than "
                  << OriginalLevelConfig::kFirstLoopedLevelID - 1
                  << " levels so that play can loop past the last one, found "
                  << catalogue.levelData.size() << "\n";
        ++tally.errors;
    }
    for (std::size_t i = 0; i < catalogue.levelData.size(); ++i) {
        const auto& model = catalogue.levelData[i];
        ++tally.levels;
        if (model.id != static_cast<int>(i + 1)) {
            std::cout << "error: catalogue: $.levelData[" << i << "].id: expected " << i + 1
                      << ", found " << model.id << "\n";
            ++tally.errors;
        }
        tally.Print(catalogue.CheckLevel(model.id));
    }
    // The overrides as written: the game has already set aside the broken ones.
    tally.Print(config.overrideIssues);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks Wobble Drop level documents and the level catalogue."};
    app.require_subcommand(1);
    std::string assets;
    app.add_option("--assets", assets, "Assets folder (default: the game's own)");

    auto* lint = app.add_subcommand(
        "lint",
        "Report every broken rule of the given level documents (default: all shipped "
        "levels and the per-level overrides); exit 1 when any level is broken");
    std::vector<std::string> files;
    lint->add_option("files", files, "Level documents to check");
    CLI11_PARSE(app, argc, argv);

    // Problems are reported here, line by line; the engine log would repeat them.
    Engine::Debug::SetStderrEnabled(false);
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    auto config = Tavo::GameConfig::Load();

    Tally tally;
    if (files.empty())
        LintCatalogue(*config, tally);
    else
        LintFiles(files, *config, tally);

    std::cerr << "checked " << tally.levels << (tally.levels == 1 ? " level: " : " levels: ")
              << tally.errors << (tally.errors == 1 ? " error, " : " errors, ") << tally.warnings
              << (tally.warnings == 1 ? " warning" : " warnings") << "\n";
    return tally.errors > 0 ? 1 : 0;
}
