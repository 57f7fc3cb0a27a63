// wobble-bot: plays levels headless over many seeds, with a greedy and a human-like
// policy, on all cores, and reports per level how often each wins, how many moves
// it uses and why it loses; --report DIR writes the balance report of the path.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/number_checks.h"
#include "balance_report.h"
#include "engine/log.h"
#include "headless/forked_batch.h"
#include "headless/headless_level.h"
#include "headless/level_mechanics.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"
#include "level_runs.h"

namespace {

using namespace Tavo::Features::GamePlay;
using namespace WobbleBot;

// Returns 1 so that main can write "return Fail(...)"; 1 means the run itself went wrong, while 3
// is kept for flagged levels.
int Fail(const std::string& message) {
    std::cerr << "wobble-bot: " << message << "\n";
    return 1;
}

// "all", "N" or "A-B" against a catalogue of `count` levels.
std::optional<std::pair<int, int>> ParseLevels(const std::string& text, int count,
                                               std::string& error) {
    if (text == "all") return std::pair{1, count};
    auto number = [](const std::string& s) -> std::optional<int> {
        // Digits only, and at most nine of them, keeps std::stoi from throwing: 999999999 still
        // fits an int. Signs, spaces and an empty half are refused here too.
        if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(s);
    };
    auto dash = text.find('-');
    // Without a dash, find gives npos and substr(0, npos) is the whole text, so "7" becomes 7 to
    // 7. "3-9" becomes 3 and 9; "3-" has an empty second half, and in "1-2-3" the second half
    // "2-3" is no number, so both are refused.
    auto from = number(text.substr(0, dash));
    auto to = dash == std::string::npos ? from : number(text.substr(dash + 1));
    if (!from || !to) {
        error = "--levels \"" + text + "\": expected all, N or A-B with whole numbers";
        return std::nullopt;
    }
    if (*from < 1 || *from > *to) {
        error = "--levels \"" + text + "\": the range is empty (it must run from 1 or more up)";
        return std::nullopt;
    }
    // Checking the upper end is enough, because the lower one is already known not to exceed it.
    if (*to > count) {
        error = "--levels \"" + text + "\": the catalogue has " + std::to_string(count) +
                " levels, so level " + std::to_string(*to) + " does not exist";
        return std::nullopt;
    }
    return std::pair{*from, *to};
}

void PrintTally(const std::string& name, Policy policy, const LevelTally& r, bool low) {
    // The strings made by std::string(PolicyName(...)) and by the stuck text are temporaries that
    // live until the printf call ends, so their c_str() pointers hold for the whole call. Stuck
    // games are named only when there are some.
    std::printf(
        "%-14s %-10s win %5.1f%% (%d/%d)  moves used %5.1f of %d  losses: out of moves %d, "
        "out of space %d%s%s\n",
        name.c_str(), std::string(PolicyName(policy)).c_str(), 100.0 * r.WinRate(), r.wins, r.runs,
        r.MeanMoves(), r.budget, r.outOfMoves, r.outOfSpace,
        r.stuck ? (", stuck " + std::to_string(r.stuck)).c_str() : "",
        low ? "  <- hard to win" : "");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"wobble-bot - play levels headless and report how winnable they are"};
    cli.footer(R"(For each level each policy plays one game per seed, start to first win or loss
(no continue). greedy: for every column it places the held container where it
would land, runs the real match search and scores the merges, the objectives they
serve, the obstacles they wear down and the stack height; it drops where the score
is best. human-like: sees only the board and the held container, misjudges scores
with seeded noise, minds height only when the stack is high and sometimes drops one
column off; its win rate is the level's difficulty estimate.

Per level and policy it prints the win rate, the mean moves used (of the budget)
and the losses by reason. A level whose win rate (human-like when it was played) is
below --min-win-rate is flagged; the exit code is 3 when any level is flagged.

--report DIR plays both policies and writes DIR/index.html (with the chart inline)
and DIR/chart.svg: win rates and moves along the path, the mechanics of each level,
and the flags unwinnable, spike, breather missing and too easy. Exit code 0 only
when nothing is flagged, 3 otherwise.

--bench plays the chosen levels once per seed and reports levels simulated per
second of one core.)");
    std::string levelsText = "all";
    std::vector<std::string> documents;
    int documentLevel = 2;
    int seeds = 50;
    uint32_t firstSeed = 1;
    double minWinRate = 0.5;
    std::string assets;
    std::string policyText = "both";
    std::string reportDir;
    // 0 stands for "not given": the option's own check starts at 1, and the worker count is filled
    // in after parsing.
    int jobs = 0;
    int framesPerStep = kBotFramesPerStep;
    bool bench = false;
    bool verbose = false;
    bool printDrops = false;
    bool withOverrides = false;
    cli.add_option("--levels", levelsText, "catalogue level numbers: all, N or A-B");
    cli.add_option("--document", documents, "play these level documents instead of the catalogue");
    cli.add_option("--document-level", documentLevel, "the level number documents are played as")
        ->check(Tavo::App::WholeBetween(1, 1000000));
    cli.add_flag("--with-overrides", withOverrides,
                 "apply the shipped overrides of --document-level to the documents");
    cli.add_option("--seeds", seeds, "games per level")->check(Tavo::App::WholeBetween(1, 1000000));
    cli.add_option("--first-seed", firstSeed, "seed of the first game");
    cli.add_option("--min-win-rate", minWinRate, "flag levels won less often than this (0-1)")
        ->check(Tavo::App::NumberCheck({0.0, 1.0, false, false}));
    cli.add_option("--policy", policyText, "greedy, human-like or both")
        ->check(CLI::IsMember({"greedy", "human-like", "both"}));
    cli.add_option("--report", reportDir, "write the balance report (HTML and SVG) into DIR");
    cli.add_option("--jobs", jobs, "worker processes (default: every core this may use)")
        ->check(Tavo::App::WholeBetween(1, 1024));
    cli.add_option("--frames-per-step", framesPerStep,
                   "frames of game time per simulated frame (fast-forward; the drops, events "
                   "and outcomes are the same at any value)")
        ->check(Tavo::App::WholeBetween(1, 8));
    cli.add_option("--assets", assets, "assets folder (default: the installed or source one)");
    cli.add_flag("--bench", bench, "report levels simulated per second");
    cli.add_flag("--verbose", verbose, "echo the engine log to stderr");
    cli.add_flag("--print-drops", printDrops,
                 "print each game's outcome and the columns it dropped into (for scenarios)");
    // The macro returns from main by itself on --help or a wrong option, so nothing below runs in
    // those cases.
    CLI11_PARSE(cli, argc, argv);

    Engine::Debug::SetStderrEnabled(verbose);
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    std::shared_ptr<Tavo::GameConfig> shipped = Tavo::GameConfig::Load();
    // The report needs a tally from both policies: the loop that fills LevelBalance dereferences
    // both pointers. That is why --report overrides --policy.
    if (!reportDir.empty()) policyText = "both";
    std::vector<Policy> policies;
    // Each policy is left out only when the text names the other one, so "both" adds the two.
    // Greedy comes first, and this order also sets the order of the jobs and of the printed lines.
    if (policyText != "human-like") policies.push_back(Policy::Greedy);
    if (policyText != "greedy") policies.push_back(Policy::HumanLike);
    // The benchmark runs in one worker unless --jobs asks for more, while normal runs take the
    // default worker count.
    if (jobs == 0) jobs = bench ? 1 : DefaultWorkerCount();

    // What to play: one entry per level; each policy makes one job of it.
    struct Level {
        std::string name;
        std::shared_ptr<Tavo::GameConfig> config;
        int levelNumber;
    };
    std::vector<Level> levels;
    if (!documents.empty()) {
        for (const std::string& path : documents) {
            std::optional<std::string> text = Tavo::AssetLocator::ReadText(path);
            // One bad document ends the run before any game is played, even when the others are
            // fine.
            if (!text) return Fail("cannot read " + path);
            bool broken = false;
            for (const auto& issue : LevelDocumentCheck::Check(*text, path)) {
                // Only errors make a document unplayable, and lesser issues are passed over
                // without a message. The loop runs on after the first error, so that all errors of
                // this document are printed before the run stops.
                if (issue.severity != IssueSeverity::Error) continue;
                std::cerr << issue.ToString() << "\n";
                broken = true;
            }
            if (broken) return Fail(path + " is not a playable level document (see above)");
            auto config = HeadlessLevel::ConfigWithDocument(documentLevel, *text, shipped);
            // Unless --with-overrides is given, an empty override set takes the place of the one
            // in this config, so the shipped override for --document-level does not change how the
            // document plays.
            if (!withOverrides)
                config->customLevelConfig =
                    std::make_shared<Tavo::Features::LevelV2::CustomLevelConfig>();
            levels.push_back({path, config, documentLevel});
        }
    } else {
        // Load errors are only reported here; the run goes on with whatever was loaded and stops
        // only when the catalogue holds no levels.
        for (const std::string& error : shipped->loadErrors)
            std::cerr << "wobble-bot: " << error << "\n";
        int count = shipped->originalLevelConfig
                        ? static_cast<int>(shipped->originalLevelConfig->levelData.size())
                        : 0;
        // Ruled out before ParseLevels, because "all" would otherwise turn into the range 1 to 0.
        if (count == 0) return Fail("the catalogue has no levels");
        std::string error;
        auto range = ParseLevels(levelsText, count, error);
        if (!range) return Fail(error);
        for (int n = range->first; n <= range->second; ++n)
            levels.push_back({"level " + std::to_string(n), shipped, n});
    }

    // Jobs are laid out level by level with the policies side by side, so the tally of level index
    // li and policy index pi is at li * perLevel + pi. With two policies, the human-like tally of
    // level index 3 is number 3 * 2 + 1 = 7. Changing the nesting of these loops means changing
    // that index below.
    std::vector<LevelJob> jobList;
    for (const Level& l : levels)
        for (Policy p : policies)
            jobList.push_back({l.name, l.config, l.levelNumber, p});

    // The time covers all of PlayJobs, so starting the workers and building their levels count
    // towards the benchmark as well as the games.
    auto start = std::chrono::steady_clock::now();
    std::string error;
    auto tallies = PlayJobs(jobList, {firstSeed, seeds}, jobs, printDrops, framesPerStep, &error);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!tallies) return Fail(error);

    // The benchmark ends here with exit code 0, before any level is judged, so win rates play no
    // part in it. The rate is divided by the worker count: 1000 games in 10 s on 4 workers give 25
    // levels/s per core.
    if (bench) {
        long long games = 0, frames = 0;
        for (const LevelTally& t : *tallies) {
            games += t.runs;
            frames += t.frames;
        }
        std::printf("%lld levels in %.2f s on %d %s: %.1f levels/s per core, %.0f frames/s\n",
                    games, seconds, jobs, jobs == 1 ? "core" : "cores", games / seconds / jobs,
                    frames / seconds / jobs);
        return 0;
    }

    int flagged = 0;
    std::vector<LevelBalance> balance;
    const std::size_t perLevel = policies.size();
    for (std::size_t li = 0; li < levels.size(); ++li) {
        const Level& l = levels[li];
        // These point into the tallies vector, which must stay unchanged while they are in use.
        // With a single policy one of them stays null.
        const LevelTally* human = nullptr;
        const LevelTally* greedy = nullptr;
        for (std::size_t pi = 0; pi < perLevel; ++pi) {
            const LevelTally& t = (*tallies)[li * perLevel + pi];
            (policies[pi] == Policy::HumanLike ? human : greedy) = &t;
            // Prints the game lines of each policy before the summary lines of the level; the text
            // is empty without --print-drops.
            std::fputs(t.drops.c_str(), stdout);
        }
        // The human-like result decides when there is one; greedy stands in only under --policy
        // greedy. At least one policy is always played, so the pointer taken here is not null.
        const LevelTally& judged = human ? *human : *greedy;
        // A level that cannot be built counts as flagged and is left out of the balance list, so
        // it is neither in the report nor among the neighbours of other levels.
        if (!judged.built) {
            std::printf("%-14s cannot be built\n", l.name.c_str());
            ++flagged;
            continue;
        }
        // The comparison is strict: with the default of 0.5, a level won in 25 of 50 games is not
        // low, and one won in 24 is.
        bool low = judged.WinRate() < minWinRate;
        // With --report the count comes from the flags set by FlagLevels instead, so that a level
        // is not counted under both rules.
        if (low && reportDir.empty()) ++flagged;
        // Comparing addresses finds the one tally the level was judged by, so the "hard to win"
        // mark goes on that policy's line and not on both.
        for (std::size_t pi = 0; pi < perLevel; ++pi)
            PrintTally(l.name, policies[pi], (*tallies)[li * perLevel + pi],
                       low && reportDir.empty() && &(*tallies)[li * perLevel + pi] == &judged);
        if (!reportDir.empty()) {
            LevelBalance b;
            // Documents stand in a path of their own, in the order given.
            b.levelNumber = documents.empty() ? l.levelNumber : static_cast<int>(li) + 1;
            b.name = l.name;
            // Looked up by the level's own number and not by b.levelNumber, because a document
            // sits in its config under --document-level whatever its place in the report.
            b.mechanics = DescribeLevelMechanics(*l.config, l.levelNumber);
            b.human = *human;
            b.greedy = *greedy;
            balance.push_back(std::move(b));
        }
    }
    if (!reportDir.empty()) {
        // Has to wait until the list is complete, since a level is judged against neighbours on
        // both sides and the list must be in path order.
        FlagLevels(balance);
        for (const LevelBalance& b : balance) {
            if (b.flags.empty()) continue;
            ++flagged;
            std::string flags;
            for (const std::string& f : b.flags)
                flags += (flags.empty() ? "" : ", ") + f;
            std::printf("flagged: %s: %s (human-like %.0f%%, neighbours %.0f%%)\n", b.name.c_str(),
                        flags.c_str(), 100 * b.human.WinRate(), 100 * b.neighbourhood);
        }
        // The report is written whether or not levels were flagged. If writing fails, exit code 1
        // takes the place of 3.
        if (!WriteBalanceReport(reportDir, balance, seeds, &error)) return Fail(error);
        std::printf("report written to %s/index.html: %zu levels, %d flagged, %.1f s on %d %s\n",
                    reportDir.c_str(), balance.size(), flagged, seconds, jobs,
                    jobs == 1 ? "core" : "cores");
    }
    return flagged ? 3 : 0;
}
