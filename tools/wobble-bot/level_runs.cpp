/*
 * Plays bot jobs over a range of seeds and sums the games of each job into a tally. PlayJobs gives
 * RunForked one task per job; a task plays its games through PlaySeeds and returns the tally as
 * text, which the parent turns back into a LevelTally. The text form is what lets a result leave a
 * worker process, so Serialise and Parse must stay in step. The engine runtime is configured
 * before the first level is built and reset after the last one is gone.
 */
#include "level_runs.h"

#include <sstream>

#include "engine/runtime.h"
#include "headless/forked_batch.h"
#include "headless/headless_level.h"
#include "headless/scratch_data_folder.h"

namespace WobbleBot {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::LoseType;

std::string LevelTally::Serialise() const {
    std::ostringstream out;
    // The order of the numbers is the format: Parse reads them back by position, so a new field
    // has to go into both. The drops come last, after a line break, because they may span many
    // lines.
    out << built << ' ' << runs << ' ' << wins << ' ' << outOfMoves << ' ' << outOfSpace << ' '
        << stuck << ' ' << budget << ' ' << movesUsed << ' ' << frames << '\n'
        << drops;
    return out.str();
}

std::optional<LevelTally> LevelTally::Parse(const std::string& text) {
    std::istringstream in(text);
    LevelTally t;
    if (!(in >> t.built >> t.runs >> t.wins >> t.outOfMoves >> t.outOfSpace >> t.stuck >>
          t.budget >> t.movesUsed >> t.frames))
        return std::nullopt;
    // Takes the line break that follows the frame count; left in, it would become a blank first
    // line of the drops.
    in.get();
    std::ostringstream rest;
    rest << in.rdbuf();
    t.drops = rest.str();
    return t;
}

namespace {

LevelTally PlaySeeds(HeadlessLevel& level, const LevelJob& job, SeedRange seeds, bool printDrops,
                     int framesPerStep) {
    LevelTally r;
    HeadlessLevel::UseConfig(job.config);
    for (int i = 0; i < seeds.count; ++i) {
        std::uint32_t seed = seeds.first + static_cast<std::uint32_t>(i);
        PlayResult p = PlayLevel(level, job.levelNumber, seed, job.policy, 400000, framesPerStep);
        if (!p.built) {
            // One failed build ends the job, so callers must look at built before they use the
            // rates.
            r.built = false;
            return r;
        }
        if (printDrops) {
            std::string line = "  " + job.name + " " + std::string(PolicyName(job.policy)) +
                               " seed " + std::to_string(seed) + " " +
                               (p.won                            ? "won"
                                : p.loss == LoseType::OutOfSpace ? "out of space"
                                                                 : "lost") +
                               ":";
            for (int c : p.columns)
                line += " " + std::to_string(c);
            r.drops += line + "\n";
        }
        ++r.runs;
        // The budget is overwritten by each game, while moves and frames are summed for the means.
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

std::optional<std::vector<LevelTally>> PlayJobs(const std::vector<LevelJob>& jobs, SeedRange seeds,
                                                int workers, bool printDrops, int framesPerStep,
                                                std::string* error) {
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    // The scene's data controller keeps its record away from the player's own.
    Tavo::Headless::ScratchDataFolder dataFolder;
    std::unique_ptr<HeadlessLevel> level;  // built once per worker process
    const bool forked = workers > 1 && jobs.size() > 1;
    auto task = [&](int i) {
        // Built inside the task, not before RunForked, so that each worker makes its own level
        // after switching to its own data folder. Later jobs in the same process reuse it, and
        // PlaySeeds sets the config of each job.
        if (!level) {
            if (forked) UseWorkerDataFolder();
            level = std::make_unique<HeadlessLevel>(jobs[static_cast<std::size_t>(i)].config);
        }
        return PlaySeeds(*level, jobs[static_cast<std::size_t>(i)], seeds, printDrops,
                         framesPerStep)
            .Serialise();
    };
    auto texts = RunForked(static_cast<int>(jobs.size()), workers, task, error);
    level.reset();
    Engine::Runtime::Reset();
    if (!texts) return std::nullopt;
    std::vector<LevelTally> tallies;
    for (const std::string& text : *texts) {
        auto t = LevelTally::Parse(text);
        if (!t) {
            if (error) *error = "a worker sent an unreadable tally";
            return std::nullopt;
        }
        tallies.push_back(std::move(*t));
    }
    return tallies;
}

}  // namespace WobbleBot
