// wobble-bot: plays levels headless with a greedy policy over many seeds and
// reports, per level, how often it wins, how many moves it uses and why it loses.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include "engine/log.h"
#include "engine/runtime.h"
#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "headless/scratch_data_folder.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::LoseType;

struct LevelReport {
    std::string name;
    int runs = 0;
    int wins = 0;
    int outOfMoves = 0;
    int outOfSpace = 0;
    int stuck = 0;
    long long movesUsed = 0;
    long long frames = 0;
    int budget = 0;
    bool built = true;
};

LevelReport PlaySeeds(HeadlessLevel& level, int levelNumber, int seeds, uint32_t firstSeed,
                      bool printDrops) {
    LevelReport r;
    for (int i = 0; i < seeds; ++i) {
        uint32_t seed = firstSeed + static_cast<uint32_t>(i);
        PlayResult p = PlayLevel(level, levelNumber, seed);
        if (printDrops && p.built) {
            std::printf("  level %d seed %u %s:", levelNumber, seed,
                        p.won ? "won" : (p.loss == LoseType::OutOfSpace ? "out of space" : "lost"));
            for (int c : p.columns)
                std::printf(" %d", c);
            std::printf("\n");
        }
        if (!p.built) {
            r.built = false;
            return r;
        }
        ++r.runs;
        r.budget = p.movesBudget;
        r.movesUsed += p.movesUsed;
        r.frames += p.frames;
        if (p.won) ++r.wins;
        if (p.loss == LoseType::OutOfMoves) ++r.outOfMoves;
        if (p.loss == LoseType::OutOfSpace) ++r.outOfSpace;
        if (p.stuck) ++r.stuck;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"wobble-bot - play levels with a greedy policy and report how winnable they are"};
    cli.footer(R"(For each level the bot plays one game per seed, start to first win or loss (no
continue): for every column it places the held container where it would land, runs
the real match search and scores the merges, the objectives they serve, the
obstacles they wear down and the stack height; it drops where the score is best.

Per level it prints the win rate, the mean moves used (of the budget) and the
losses by reason. A level whose win rate is below --min-win-rate is flagged, and
the exit code is 3 when any level is flagged.

--bench plays the chosen levels once per seed and reports levels simulated per
second of this one core.)");
    std::string levelsText = "all";
    std::vector<std::string> documents;
    int documentLevel = 2;
    int seeds = 50;
    uint32_t firstSeed = 1;
    double minWinRate = 0.5;
    std::string assets;
    bool bench = false;
    bool verbose = false;
    bool printDrops = false;
    bool withOverrides = false;
    cli.add_option("--levels", levelsText, "catalogue level numbers: all, N or A-B");
    cli.add_option("--document", documents, "play these level documents instead of the catalogue");
    cli.add_option("--document-level", documentLevel, "the level number documents are played as");
    cli.add_flag("--with-overrides", withOverrides,
                 "apply the shipped overrides of --document-level to the documents");
    cli.add_option("--seeds", seeds, "games per level")->check(CLI::PositiveNumber);
    cli.add_option("--first-seed", firstSeed, "seed of the first game");
    cli.add_option("--min-win-rate", minWinRate, "flag levels won less often than this (0-1)");
    cli.add_option("--assets", assets, "assets folder (default: the installed or source one)");
    cli.add_flag("--bench", bench, "report levels simulated per second");
    cli.add_flag("--verbose", verbose, "echo the engine log to stderr");
    cli.add_flag("--print-drops", printDrops,
                 "print each game's outcome and the columns it dropped into (for scenarios)");
    CLI11_PARSE(cli, argc, argv);

    Engine::Debug::SetStderrEnabled(verbose);
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    std::shared_ptr<Tavo::GameConfig> shipped = Tavo::GameConfig::Load();

    // What to play: (name, config, level number).
    struct Job {
        std::string name;
        std::shared_ptr<Tavo::GameConfig> config;
        int levelNumber;
    };
    std::vector<Job> jobs;
    if (!documents.empty()) {
        for (const std::string& path : documents) {
            std::optional<std::string> text = Tavo::AssetLocator::ReadText(path);
            if (!text) {
                std::cerr << "wobble-bot: cannot read " << path << "\n";
                return 1;
            }
            auto config = HeadlessLevel::ConfigWithDocument(documentLevel, *text, shipped);
            if (!withOverrides)
                config->customLevelConfig =
                    std::make_shared<Tavo::Features::LevelV2::CustomLevelConfig>();
            jobs.push_back({path, config, documentLevel});
        }
    } else {
        int count = shipped->originalLevelConfig
                        ? static_cast<int>(shipped->originalLevelConfig->levelData.size())
                        : 0;
        int from = 1, to = count;
        if (levelsText != "all") {
            auto dash = levelsText.find('-');
            try {
                from = std::stoi(levelsText.substr(0, dash));
                to = dash == std::string::npos ? from : std::stoi(levelsText.substr(dash + 1));
            } catch (const std::exception&) {
                std::cerr << "wobble-bot: --levels takes all, N or A-B\n";
                return 1;
            }
        }
        if (count == 0) {
            std::cerr << "wobble-bot: the catalogue has no levels\n";
            return 1;
        }
        for (int n = std::max(1, from); n <= to; ++n)
            jobs.push_back({"level " + std::to_string(n), shipped, n});
    }

    Engine::Runtime::ResetForTests();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    // The scene's data controller keeps its record away from the player's own.
    Tavo::Headless::ScratchDataFolder dataFolder;
    int flagged = 0;
    long long totalGames = 0;
    long long totalFrames = 0;
    auto start = std::chrono::steady_clock::now();
    {
        HeadlessLevel level(shipped);
        for (const Job& job : jobs) {
            HeadlessLevel::UseConfig(job.config);
            LevelReport r = PlaySeeds(level, job.levelNumber, seeds, firstSeed, printDrops);
            if (!r.built) {
                std::printf("%-14s cannot be built\n", job.name.c_str());
                ++flagged;
                continue;
            }
            totalGames += r.runs;
            totalFrames += r.frames;
            if (bench) continue;
            double rate = r.runs ? static_cast<double>(r.wins) / r.runs : 0.0;
            bool low = rate < minWinRate;
            if (low) ++flagged;
            std::printf(
                "%-14s win %5.1f%% (%d/%d)  moves used %5.1f of %d  losses: out of moves %d, "
                "out of space %d%s%s\n",
                job.name.c_str(), 100.0 * rate, r.wins, r.runs,
                r.runs ? static_cast<double>(r.movesUsed) / r.runs : 0.0, r.budget, r.outOfMoves,
                r.outOfSpace, r.stuck ? (", stuck " + std::to_string(r.stuck)).c_str() : "",
                low ? "  <- hard to win" : "");
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Engine::Runtime::ResetForTests();
    if (bench) {
        std::printf("%lld levels in %.2f s: %.1f levels/s, %.0f frames/s (one core)\n", totalGames,
                    seconds, totalGames / seconds, totalFrames / seconds);
        return 0;
    }
    return flagged ? 3 : 0;
}
