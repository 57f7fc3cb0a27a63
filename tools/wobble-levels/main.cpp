// wobble-levels: checks and proposes level documents for designers.
//   wobble-levels lint                 every catalogue level and the overrides
//   wobble-levels lint FILE…           only these documents
//   wobble-levels generate --plan FILE --out DIR
//                                      documents for a planned path, tuned by the bot
// lint prints one line per problem and exits with 1 when any level is broken.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/number_checks.h"
#include "engine/log.h"
#include "generate_command.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"

using namespace Tavo::Features::GamePlay;
namespace fs = std::filesystem;

namespace {

// Running totals for one lint run, which decide the summary and the exit code. Print shows issues
// and counts them in one step, while `levels` is raised by the callers, because a level without
// issues must count too.
struct Tally {
    int levels = 0;
    int errors = 0;
    int warnings = 0;
    void Print(const std::vector<LevelIssue>& issues) {
        // Whatever is not an Error counts as a warning.
        for (const auto& issue : issues) {
            std::cout << issue.ToString() << "\n";
            (issue.severity == IssueSeverity::Error ? errors : warnings)++;
        }
    }
};

// The catalogue name of a file when it is one of the catalogue's documents.
std::string LabelFor(const fs::path& file, const Tavo::GameConfig& config) {
    const auto& catalogue = *config.originalLevelConfig;
    // With an error code, equivalent() reports a listed document that does not exist as "not the
    // same" instead of throwing, so the search goes on to the next entry. The code itself is not
    // looked at.
    std::error_code ec;
    for (const auto& model : catalogue.levelData) {
        const auto listed = config.assetsRoot / catalogue.dataFolder / model.textAsset;
        if (fs::equivalent(listed, file, ec)) return catalogue.DescribeLevel(model.id);
    }
    // Documents outside the catalogue are labelled with the path as given.
    return file.string();
}

// Checks the named documents alone: neither the catalogue's own rules nor the overrides are looked
// at here.
int LintFiles(const std::vector<std::string>& files, const Tavo::GameConfig& config, Tally& tally) {
    for (const auto& name : files) {
        ++tally.levels;
        auto text = Tavo::AssetLocator::ReadText(name);
        if (!text) {
            // An unreadable file becomes an ordinary error, so it counts towards the exit code and
            // the remaining files are still checked.
            tally.Print({{IssueSeverity::Error, name, "$", "cannot read the file"}});
            continue;
        }
        tally.Print(LevelDocumentCheck::Check(*text, LabelFor(name, config)));
    }
    return 0;
}

void LintCatalogue(const Tavo::GameConfig& config, Tally& tally) {
    // These come from loading the configuration and have no issue object, so they are printed and
    // counted by hand rather than through Print.
    for (const auto& error : config.loadErrors) {
        std::cout << "error: " << error << "\n";
        ++tally.errors;
    }
    const auto& catalogue = *config.originalLevelConfig;
    // The catalogue must reach the level at which looping starts, so exactly kFirstLoopedLevelID
    // entries are enough.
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
        // Ids must run from 1 without gaps, in list order: entry 4 has to carry id 5. A wrong id
        // is reported, and the entry is still checked under the id it carries.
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
    // Running the tool without a subcommand is a usage error rather than a silent lint.
    app.require_subcommand(1);
    std::string assets;
    app.add_option("--assets", assets, "Assets folder (default: the game's own)");

    auto* lint = app.add_subcommand(
        "lint",
        "Report every broken rule of the given level documents (default: all shipped "
        "levels and the per-level overrides); exit 1 when any level is broken");
    std::vector<std::string> files;
    // Optional and positional: leaving it empty selects the whole catalogue further down.
    lint->add_option("files", files, "Level documents to check");

    // The options below write straight into this object during parsing, so it has to live until
    // RunGenerate returns. Options not given keep the defaults of GenerateOptions.
    WobbleLevels::GenerateOptions gen;
    auto* generate = app.add_subcommand(
        "generate",
        "Propose level documents for a plan of design slots (or one slot given by --size, "
        "--colours and --mechanics), play them with the human-like bot and keep those whose "
        "win rate lands in the slot's band; writes an assets folder to DIR");
    generate->add_option("--plan", gen.planFile, "JSON list of design slots");
    generate->add_option("--out", gen.outDir, "assets folder to write")->required();
    generate->add_option("--slots", gen.slots, "plan levels to generate: all, N or A-B");
    generate->add_option("--size", gen.size, "one slot: board WxH (the hidden row included)");
    // The same range as in WhySlotUnusable; here it is refused while parsing, before any work
    // starts.
    generate->add_option("--colours", gen.colours, "one slot: colours")
        ->check(Tavo::App::WholeBetween(2, 10));
    generate->add_option("--mechanics", gen.mechanics,
                         "one slot: candy, ice<L>[x<N>], wood<L>[x<N>], tie<3-5>, colour, "
                         "rainbow, comma separated");
    generate
        ->add_option("--layout", gen.layout,
                     "one slot: rows, towers, stairs, cup, pyramid, gap, checker or walls")
        ->check(CLI::IsMember(
            {"rows", "towers", "stairs", "cup", "pyramid", "gap", "checker", "walls"}));
    generate->add_option("--target", gen.target, "one slot: wanted human-like win rate LOW-HIGH");
    generate->add_option("--level", gen.level, "one slot: its place on the path")
        ->check(Tavo::App::WholeBetween(2, 100000));
    generate->add_option("--count", gen.count, "one slot: proposals to write")
        ->check(Tavo::App::WholeBetween(1, 100));
    generate->add_option("--candidates", gen.settings.candidates, "candidates tried per slot")
        ->check(Tavo::App::WholeBetween(1, 50));
    generate->add_option("--seeds", gen.settings.seeds, "games per candidate")
        ->check(Tavo::App::WholeBetween(5, 1000));
    generate->add_option("--jobs", gen.jobs, "worker processes (default: every core)")
        ->check(Tavo::App::WholeBetween(1, 1024));
    // Returns from main on a usage error and also after printing help, so the code below sees only
    // valid options.
    CLI11_PARSE(app, argc, argv);
    // Has to happen before either subcommand loads anything, since the assets are looked up under
    // this root.
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    // The exit code is RunGenerate's own, where 2 means that some slots missed their band. The
    // tally below belongs to lint alone.
    if (generate->parsed()) return WobbleLevels::RunGenerate(gen);

    // Problems are reported here, line by line; the engine log would repeat them.
    Engine::Debug::SetStderrEnabled(false);
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    auto config = Tavo::GameConfig::Load();

    Tally tally;
    if (files.empty())
        LintCatalogue(*config, tally);
    else
        LintFiles(files, *config, tally);

    // The summary goes to stderr, so stdout holds nothing but the problem lines and can be piped
    // or compared.
    std::cerr << "checked " << tally.levels << (tally.levels == 1 ? " level: " : " levels: ")
              << tally.errors << (tally.errors == 1 ? " error, " : " errors, ") << tally.warnings
              << (tally.warnings == 1 ? " warning" : " warnings") << "\n";
    // Warnings alone still exit with 0.
    return tally.errors > 0 ? 1 : 0;
}
