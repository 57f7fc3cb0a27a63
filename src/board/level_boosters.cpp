// Boosters in play: the level controller applies them when a screen raises
// "Gameplay.USE_HELPER_BY_USER". It does not own the booster stock.
#include <string>
#include <vector>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "board/level_helper.h"
#include "board/spawn_generation.h"
#include "board/tie_line_segment.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "framework/event_list.h"

namespace Tavo::Features::GamePlay {

namespace Events = EventList::GamePlay;

void NormalLevelController::UseHelper(HelperType helperType) {
    switch (helperType) {
        case HelperType::RainbowBlock:
            DoHelperRainbow();
            break;
        case HelperType::Shuffle:
            // A container still falling is about to start a cascade; shuffling now
            // would run a second cascade beside it, so the shuffle waits for that one.
            if (currentState == State::Merging || m_DropInFlight)
                m_QueueActionAfterMerge.push_back([this] { DoHelperShuffle(); });
            else
                DoHelperShuffle();
            break;
        case HelperType::AddMoves:
            DoHelperAddMove(5);
            break;
        case HelperType::RemoveLines:
            DoHelperRemoveLines();
            break;
        default:
            break;
    }
}

// With nothing in hand the rainbow joins the back of the prepared contents and comes out through
// ChooseNextContent. Otherwise it replaces the held container at once, and no move is spent.
void NormalLevelController::DoHelperRainbow() {
    LevelItemContainer rainbow = SpawnRainbowItemData();
    if (!m_CurrentBlockContainer) {
        queueContainerData.push_back(std::move(rainbow));
        return;
    }
    RecycleContainer(m_CurrentBlockContainer);
    // The new container starts at the top centre while m_TargetX keeps its value, so Update glides
    // it to the column already aimed at.
    m_CurrentBlockContainer = SpawnABlockContainer(rainbow, nullptr);
}

// Collects the containers that may move, deals them out again over the same nodes, then starts a
// cascade because new neighbours may match. The win test is needed since a shuffle parked in
// m_QueueActionAfterMerge can come due after the level was won.
void NormalLevelController::DoHelperShuffle() {
    if (currentState == State::LevelWin) return;
    Grid* grid = GetGrid();
    const auto* ties = m_TieLineSegments ? &*m_TieLineSegments : nullptr;
    std::vector<GridNode*> nodes;
    std::vector<BaseBlockContainer*> containers;
    for (GridNode* node : grid->GetAllHoldingGridNodes()) {
        BaseBlockContainer* c = node->GetBlockContainer();
        // Containers that cannot merge or are tied keep their place. The two lists grow together,
        // so containers[i] stands on nodes[i]; ApplyShuffle relies on that pairing.
        if (!c || !c->IsCanMerging() || LevelHelper::IsATiedBlock(ties, c)) continue;
        nodes.push_back(node);
        containers.push_back(c);
    }
    std::optional<std::vector<ShuffleMove>> recorded;
    if (nextShuffle) recorded = nextShuffle();
    // A recording that does not fit leaves the board and both lists untouched, so the drawing
    // below can start from the same state.
    if (recorded && !ApplyShuffle(*recorded, nodes, containers)) {
        Engine::Debug::LogWarning("The recorded shuffle (" + std::to_string(recorded->size()) +
                                  " moves) does not fit this board (" +
                                  std::to_string(nodes.size()) +
                                  " containers to shuffle); drawing a new one instead");
        recorded.reset();
    }
    if (!recorded) {
        std::vector<ShuffleMove> drawn;
        std::vector<GridNode*> homes = nodes;  // where containers[i] stands now
        while (!nodes.empty()) {
            // Node first, container second: a replay repeats the draws in this order. With three
            // left, both picks run from 0 to 2. A container may draw its own node, and the move is
            // still recorded with equal ends.
            int n = Engine::Random::Range(0, static_cast<int>(nodes.size()));
            int c = Engine::Random::Range(0, static_cast<int>(containers.size()));
            GridNode* node = nodes[n];
            BaseBlockContainer* container = containers[c];
            drawn.push_back({{homes[c]->x, homes[c]->y}, {node->x, node->y}});
            nodes.erase(nodes.begin() + n);
            containers.erase(containers.begin() + c);
            // Nodes and containers are erased at different indexes, so homes shrinks along with
            // containers to keep naming the right origin.
            homes.erase(homes.begin() + c);
            // The old node is not cleared. Each collected node receives exactly one container by
            // the end of the loop, so no stale entry remains.
            node->g = container->gameObject();
            container->transform()->SetPosition(node->Get3DPosition());
        }
        if (onShuffled) onShuffled(drawn);
    } else {
        // The recorded outcome still takes the draws a drawn one would, so the shared
        // generator stays where the recording had it for what draws next (merge
        // animation times, which pace the cascade).
        for (std::size_t left = nodes.size(); left > 0; --left) {
            // ApplyShuffle leaves nodes at full length, so three containers use the bounds 3, 3,
            // 2, 2, 1, 1, just as drawing them would.
            Engine::Random::Range(0, static_cast<int>(left));
            Engine::Random::Range(0, static_cast<int>(left));
        }
        if (onShuffled) onShuffled(*recorded);
    }

    // The board is read again in full, because a container that stayed put, such as a tied one,
    // may now match a new neighbour.
    std::vector<GridNode*> occupied = grid->GetAllHoldingGridNodes();
    for (GridNode* node : occupied) {
        BaseBlockContainer* c = node->GetBlockContainer();
        if (c && c->GetBlockContainerType() == BlockContainerType::Normal)
            LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, c);
    }
    if (!occupied.empty()) StartCoroutine(IEMergeCascade(occupied.front()));
}

// Works in two passes: the first checks the moves and builds a plan of indexes, the second carries
// it out. A false result therefore means nothing was moved.
bool NormalLevelController::ApplyShuffle(const std::vector<ShuffleMove>& moves,
                                         const std::vector<GridNode*>& nodes,
                                         const std::vector<BaseBlockContainer*>& containers) {
    // Every shuffleable container moves exactly once, onto a shuffleable node.
    if (moves.size() != nodes.size()) return false;
    auto indexAt = [&nodes](Engine::Vector2Int p) -> int {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i]->x == p.x && nodes[i]->y == p.y) return static_cast<int>(i);
        return -1;
    };
    // As there are as many moves as nodes, refusing a repeated origin or target is enough to make
    // the plan a full permutation.
    std::vector<bool> fromUsed(nodes.size()), toUsed(nodes.size());
    std::vector<std::pair<int, int>> plan;
    for (const ShuffleMove& move : moves) {
        const int from = indexAt(move.from), to = indexAt(move.to);
        if (from < 0 || to < 0 || fromUsed[from] || toUsed[to]) return false;
        fromUsed[from] = toUsed[to] = true;
        plan.emplace_back(from, to);
    }
    // The containers list is a snapshot, so overwriting a node's g here cannot lose the container
    // that stood there.
    for (auto [from, to] : plan) {
        nodes[to]->g = containers[from]->gameObject();
        containers[from]->transform()->SetPosition(nodes[to]->Get3DPosition());
    }
    return true;
}

void NormalLevelController::DoHelperAddMove(int number) {
    // The moves are added before the spawn, because SpawnNextBlock declares the level lost at 0
    // moves. The held container is dropped too, since SpawnNextBlock does nothing while one is in
    // hand.
    MoveNumber(MoveNumber() + number);
    if (m_CurrentBlockContainer) {
        RecycleContainer(m_CurrentBlockContainer);
        m_CurrentBlockContainer = nullptr;
    }
    SpawnNextBlock();
    ChangeState(State::Beginning);
}

void NormalLevelController::DoHelperRemoveLines() {
    Grid* grid = GetGrid();
    int height = grid->GetHeight();
    int cleared = 0;
    // Starts just below the last row, which LoadLevel hides, and counts only rows that held
    // something. At height 8 with rows 6 and 5 empty and 4 and 3 occupied, rows 4 and 3 are
    // cleared.
    for (int row = height - 2; row >= 0 && cleared < 2; --row) {
        bool any = false;
        for (GridNode* node : grid->GetRow(row)) {
            BaseBlockContainer* c = node->GetBlockContainer();
            if (!c) continue;
            any = true;
            if (c->GetBlockContainerType() == BlockContainerType::Frozen) {
                Dispatch(Events::RESOLVED_FROZEN_BLOCK);
            } else {
                // One event is raised per container, however many candies it holds, and before the
                // recycling because it carries the container's position.
                bool hasCandy = false;
                for (BaseBlock* b : c->GetAllBlocks())
                    if (b->GetItemType() == ItemType::Candy) hasCandy = true;
                if (hasCandy)
                    Dispatch(Events::RESOLVED_CANDY_BLOCK,
                             ResolvedCandyBlock{c->transform()->position()});
            }
            RecycleContainer(c);
            node->g = nullptr;
        }
        if (any) ++cleared;
    }

    float fall = 0.0f;
    // The cleared rows were the uppermost occupied ones, so above them only the last row can still
    // hold containers. The longest fall sets the wait before the merge check.
    if (height > 0)
        for (GridNode* node : grid->GetRow(height - 1))
            if (BaseBlockContainer* c = node->GetBlockContainer())
                fall = std::max(fall, c->CheckAndFallToNewGridNode(false));
    ChangeState(State::Beginning);
    if (fall > 0.0f) StartCoroutine(IEMergeAfterRemoveLines(fall));
}

}  // namespace Tavo::Features::GamePlay
