/*
 * Picks the column for the held container and plays whole games with those picks. ScoreColumns
 * tries the container at the landing node of each open column, where ScoreAt runs the game's match
 * search and then puts container and board back. The greedy chooser takes the top score, while
 * HumanLikeChooser reweights height, adds noise from its own generator and sometimes slips
 * sideways. PlayLevel seeds, loads, then repeats waiting, choosing and dropping until the level is
 * decided or the frames run out. Score lists hold one entry per column in column order, so an
 * index is also a column number.
 */
#include "headless/level_autoplay.h"

#include <algorithm>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/block_slot.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/level_controller.h"
#include "board/level_helper.h"
#include "engine/transform.h"
#include "headless/headless_level.h"

#include "engine/random.h"
#include "engine/runtime.h"

namespace Tavo::Features::GamePlay {

using Common::ItemType;
using Common::JellyType;

namespace {

// Where a container released over `column` comes to rest: on top of the highest
// container of the column (a falling container stops on the first one it meets).
int LandingRow(const Grid& grid, int column) {
    // Scans from the top, so gaps lower down are ignored. With height 9, a highest container at
    // row 3 gives 4, one at row 8 gives -1 (full), and an empty column gives 0.
    for (int y = grid.GetHeight() - 1; y >= 0; --y)
        if (grid.GetGridNode(column, y)->g) return y + 1 < grid.GetHeight() ? y + 1 : -1;
    return 0;
}

// How much one merged block of `colour` serves the objectives still open.
double JellyValue(const std::vector<LevelObjective>& objectives, JellyType colour) {
    double value = 0.0;
    for (const LevelObjective& o : objectives) {
        if (o.amount <= 0 || o.itemType != ItemType::Jelly) continue;
        // An objective without a specific colour accepts every jelly, and a rainbow block counts
        // for every open jelly objective: with red and blue both open it is worth 2.0, a red block
        // 1.0.
        bool any = o.jellyType == JellyType::Default || o.jellyType == JellyType::Rainbow;
        if (any || o.jellyType == colour || colour == JellyType::Rainbow) value += 1.0;
    }
    return value;
}

bool Wants(const std::vector<LevelObjective>& objectives, ItemType type) {
    for (const LevelObjective& o : objectives)
        if (o.itemType == type && o.amount > 0) return true;
    return false;
}

// Places the held container in `node` for the length of the search, then undoes it. The node must
// be empty on entry, because it is reset to null at the end rather than to an earlier value;
// LandingRow only yields such nodes. A return added in between would leave the board changed.
double ScoreAt(const NormalLevelController& controller, BaseBlockContainer& held, GridNode& node) {
    const std::vector<LevelObjective>& objectives = controller.GetLevelData()->GetLevelObjectives();
    const auto& ties = controller.GetTieLineSegments();
    const TieLineSegments* tieList = ties ? &*ties : nullptr;

    Engine::Transform* t = held.transform();
    Engine::Vector3 saved = t->position();
    node.g = held.gameObject();
    t->SetPosition(node.Get3DPosition());

    MatchedBlocks matched;
    LevelHelper::SearchAllMatchedBlocks(held.GetAllSlots(), matched, tieList);
    std::vector<JellyBlock*> all = LevelHelper::GetAllMatchedBlocks(matched);
    std::vector<BaseBlockContainer*> merged = LevelHelper::GetAllBlockContainer(all);
    std::vector<BaseBlockContainer*> neighbours =
        LevelHelper::GetAllNeighborBlockContainer(all, merged);

    double score = 0.0;
    // A merged block is worth 1 by itself and 2 more per objective it serves: a red one with a red
    // and an any-colour objective open scores 1 + 2 * 2 = 5.
    for (JellyBlock* block : all)
        score += 1.0 + 2.0 * JellyValue(objectives, block->type);
    // Whole containers emptied free their node: room and falls that may chain.
    for (BaseBlockContainer* c : merged) {
        int left = 0;
        bool onlyCandiesLeft = true;
        for (BaseBlock* b : c->GetAllBlocks()) {
            // Only blocks outside the match remain, so `left` is what the container would still
            // hold after the merge.
            if (std::find(all.begin(), all.end(), b) != all.end()) continue;
            ++left;
            if (b->GetItemType() != ItemType::Candy) onlyCandiesLeft = false;
        }
        if (left == 0) score += 1.5;
        // A lone candy left behind earns the same 6 as a candy-only neighbour below, but only
        // while candies are still asked for.
        if (left == 1 && onlyCandiesLeft && Wants(objectives, ItemType::Candy)) score += 6.0;
    }
    for (BaseBlockContainer* c : neighbours) {
        BlockContainerType kind = c->GetBlockContainerType();
        // The first fitting case wins: a frozen container with levels left gets the ice value even
        // if it holds only candy.
        if (kind == BlockContainerType::Frozen && c->GetLevel() > 0)
            score += Wants(objectives, ItemType::Frozen) ? 5.0 : 1.0;
        else if (kind == BlockContainerType::Wooden && c->GetLevel() > 0)
            score += Wants(objectives, ItemType::WOODEN) ? 5.0 : 1.0;
        else if (c->IsOnlyCandyContainer() && Wants(objectives, ItemType::Candy))
            score += 6.0;
    }

    node.g = nullptr;
    t->SetPosition(saved);
    return score;
}

}  // namespace

std::vector<ColumnScore> ScoreColumns(HeadlessLevel& level) {
    return ScoreColumns(level.Controller(), level.Board());
}

std::vector<ColumnScore> ScoreColumns(const NormalLevelController& controller, Grid& grid) {
    std::vector<ColumnScore> scores;
    BaseBlockContainer* held = controller.GetCurrentBlockContainer();
    if (!held) return scores;
    int visibleRows = grid.GetHeight() - 1;
    for (int x = 0; x < grid.GetWidth(); ++x) {
        ColumnScore s;
        s.column = x;
        s.landingRow = LandingRow(grid, x);
        if (s.landingRow < 0) {
            // A full column keeps its entry, with a score too low to win against any open one, so
            // that indices still match columns.
            s.score = -1e9;
        } else {
            s.score = ScoreAt(controller, *held, *grid.GetGridNode(x, s.landingRow));
            // Height costs more the closer it gets to the hidden row; landing in it loses.
            double fill = static_cast<double>(s.landingRow) / std::max(1, visibleRows);
            // The charge is quadratic: with 8 visible rows, landing at row 4 costs 3 * 0.5 * 0.5 =
            // 0.75 and at row 7 about 2.3.
            s.score -= 3.0 * fill * fill;
            if (s.landingRow >= visibleRows) s.score -= 1000.0;
        }
        scores.push_back(s);
    }
    return scores;
}

std::string_view PolicyName(Policy policy) {
    return policy == Policy::HumanLike ? "human-like" : "greedy";
}

// Unsigned arithmetic wraps, so any seed is accepted, and equal seeds give equal sequences.
HumanLikeChooser::HumanLikeChooser(std::uint32_t seed) : m_Rng(seed * 2654435761u + 12345u) {}

int HumanLikeChooser::ChooseColumn(const NormalLevelController& controller, Grid& grid) {
    if (controller.currentTutorial && controller.currentTutorial->IsRunning()) return 0;
    std::vector<ColumnScore> scores = ScoreColumns(controller, grid);
    if (scores.empty()) return 0;
    const int visibleRows = grid.GetHeight() - 1;
    std::normal_distribution<double> misjudge(0.0, 1.2);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int best = -1;
    double bestValue = 0.0;
    for (ColumnScore& s : scores) {
        if (s.landingRow < 0) continue;
        // Has to stay the same formula as in ScoreColumns, since adding the charge back cancels it
        // exactly. The 1000 taken for the hidden row remains.
        double fill = static_cast<double>(s.landingRow) / std::max(1, visibleRows);
        // The greedy score charges height everywhere; a player only minds a tall
        // column once it looks dangerous.
        s.score += 3.0 * fill * fill;
        // Grows linearly from nothing at 0.6 to 8 at a fill of 1: a fill of 0.8 costs 4.
        if (fill > 0.6) s.score -= 8.0 * (fill - 0.6) / 0.4;
        // One draw per open column, in column order; skipping or reordering draws changes every
        // later choice of a seeded game.
        double value = s.score + misjudge(m_Rng);
        if (best < 0 || value > bestValue) {
            best = s.column;
            bestValue = value;
        }
    }
    if (best < 0) return 0;
    // A slip: the finger lets go one column beside the aim, where that is allowed.
    if (chance(m_Rng) < 0.06) {
        int side = chance(m_Rng) < 0.5 ? -1 : 1;
        int other = best + side;
        // The slip is dropped when the neighbour is off the board, full, or would land in the
        // hidden row, so it never causes a loss the aim itself avoided.
        if (other >= 0 && other < static_cast<int>(scores.size()) &&
            scores[other].landingRow >= 0 && scores[other].landingRow < visibleRows)
            best = other;
    }
    return best;
}

int ChooseColumn(HeadlessLevel& level) {
    return ChooseColumn(level.Controller(), level.Board());
}

int ChooseColumn(const NormalLevelController& controller, Grid& grid) {
    if (controller.currentTutorial && controller.currentTutorial->IsRunning()) return 0;
    std::vector<ColumnScore> scores = ScoreColumns(controller, grid);
    if (scores.empty()) return 0;
    auto best = std::max_element(scores.begin(), scores.end(),
                                 [](const ColumnScore& a, const ColumnScore& b) {
                                     if (a.score != b.score) return a.score < b.score;
                                     // On equal scores the comparison is turned round, because
                                     // max_element looks for the greatest: of rows 2 and 4, row 2
                                     // counts as greater and wins.
                                     if (a.landingRow != b.landingRow)
                                         return a.landingRow > b.landingRow;
                                     return a.column > b.column;
                                 });
    return best->column;
}

namespace {

// Sets the headless frame length for one game and puts it back after.
class FrameLength {
public:
    // The settings are saved before they are changed, and the destructor restores them on every
    // way out of PlayLevel, including the early return. Zero or negative factors count as 1.
    explicit FrameLength(int framesPerStep) : m_Saved(Engine::Runtime::settings()) {
        Engine::RuntimeSettings fast = m_Saved;
        fast.frameTime *= std::max(1, framesPerStep);
        Engine::Runtime::Configure(fast);
    }
    ~FrameLength() { Engine::Runtime::Configure(m_Saved); }
    FrameLength(const FrameLength&) = delete;
    FrameLength& operator=(const FrameLength&) = delete;

private:
    Engine::RuntimeSettings m_Saved;
};

}  // namespace

PlayResult PlayLevel(HeadlessLevel& level, int levelNumber, std::uint32_t seed, Policy policy,
                     int maxFrames, int framesPerStep) {
    PlayResult result;
    FrameLength frameLength(framesPerStep);
    HumanLikeChooser human(seed);
    level.Dispose();
    // Seeding comes before Load, so that whatever loading draws from the shared generator already
    // follows the seed.
    Engine::Random::InitState(seed);
    // The counter may already hold frames from earlier use, so budgets and results are measured
    // from here.
    int startFrame = level.FrameCount();
    level.Load(levelNumber);
    const NormalLevelData* data = level.Controller().GetLevelData();
    result.built = data && data->GetGridSize().x > 0;
    if (!result.built) return result;
    result.movesBudget = level.Controller().MoveNumber();
    while (!level.IsDecided() && level.FrameCount() - startFrame < maxFrames) {
        // Recomputed on each pass: with 1000 frames allowed and 300 used, the wait gets 700.
        int budget = maxFrames - (level.FrameCount() - startFrame);
        if (!level.WaitUntilReadyToDrop(budget)) break;
        int column = policy == Policy::HumanLike
                         ? human.ChooseColumn(level.Controller(), level.Board())
                         : ChooseColumn(level);
        // A refused drop is not recorded; the loop condition then decides whether to try again.
        if (level.Drop(column, budget)) result.columns.push_back(column);
    }
    level.RunUntilStill(std::max(0, maxFrames - (level.FrameCount() - startFrame)));
    result.won = level.IsWon();
    // FirstLoss outlives a continue, so a win has to take precedence over it.
    result.loss = result.won ? std::nullopt : level.FirstLoss();
    result.stuck = !result.won && !result.loss;
    result.movesUsed = level.MovesUsed();
    result.frames = level.FrameCount() - startFrame;
    return result;
}

}  // namespace Tavo::Features::GamePlay
