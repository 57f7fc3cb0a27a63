// Boosters in play: the level controller applies them when a screen raises
// "Gameplay.USE_HELPER_BY_USER". It does not own the booster stock.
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

void NormalLevelController::DoHelperRainbow() {
    LevelItemContainer rainbow = SpawnRainbowItemData();
    if (!m_CurrentBlockContainer) {
        queueContainerData.push_back(std::move(rainbow));
        return;
    }
    RecycleContainer(m_CurrentBlockContainer);
    m_CurrentBlockContainer = SpawnABlockContainer(rainbow, nullptr);
}

void NormalLevelController::DoHelperShuffle() {
    if (currentState == State::LevelWin) return;
    Grid* grid = GetGrid();
    const auto* ties = m_TieLineSegments ? &*m_TieLineSegments : nullptr;
    std::vector<GridNode*> nodes;
    std::vector<BaseBlockContainer*> containers;
    for (GridNode* node : grid->GetAllHoldingGridNodes()) {
        BaseBlockContainer* c = node->GetBlockContainer();
        if (!c || !c->IsCanMerging() || LevelHelper::IsATiedBlock(ties, c)) continue;
        nodes.push_back(node);
        containers.push_back(c);
    }
    while (!nodes.empty()) {
        int n = Engine::Random::Range(0, static_cast<int>(nodes.size()));
        int c = Engine::Random::Range(0, static_cast<int>(containers.size()));
        GridNode* node = nodes[n];
        BaseBlockContainer* container = containers[c];
        nodes.erase(nodes.begin() + n);
        containers.erase(containers.begin() + c);
        node->g = container->gameObject();
        container->transform()->SetPosition(node->Get3DPosition());
    }

    std::vector<GridNode*> occupied = grid->GetAllHoldingGridNodes();
    for (GridNode* node : occupied) {
        BaseBlockContainer* c = node->GetBlockContainer();
        if (c && c->GetBlockContainerType() == BlockContainerType::Normal)
            LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, c);
    }
    if (!occupied.empty()) StartCoroutine(IEMergeCascade(occupied.front()));
}

void NormalLevelController::DoHelperAddMove(int number) {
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
    for (int row = height - 2; row >= 0 && cleared < 2; --row) {
        bool any = false;
        for (GridNode* node : grid->GetRow(row)) {
            BaseBlockContainer* c = node->GetBlockContainer();
            if (!c) continue;
            any = true;
            if (c->GetBlockContainerType() == BlockContainerType::Frozen) {
                Dispatch(Events::RESOLVED_FROZEN_BLOCK);
            } else {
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
    if (height > 0)
        for (GridNode* node : grid->GetRow(height - 1))
            if (BaseBlockContainer* c = node->GetBlockContainer())
                fall = std::max(fall, c->CheckAndFallToNewGridNode(false));
    ChangeState(State::Beginning);
    if (fall > 0.0f) StartCoroutine(IEMergeAfterRemoveLines(fall));
}

}  // namespace Tavo::Features::GamePlay
