/*
 * Drives merges on a board without any player. Each step first refills the containers merged
 * earlier, then merges a few picked at random; m_refill carries them from one step to the next.
 * MergeEverything adds to the same list, so its containers also come back at the next step.
 */
#include "devtools/showcase_cascade.h"

#include <algorithm>

#include "board/base_block_container.h"
#include "board/board_effects.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/looks/board_looks.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::DevTools {

using namespace Features::GamePlay;

ShowcaseCascade::ShowcaseCascade(Grid* grid) : m_grid(grid) {
    InstallBoardEffectParticles(Pool::Get<GameConfig>()->particleConfig);
    // One slot for each node; Merge treats the capacity as its limit, so the list never
    // reallocates while frames are measured.
    if (m_grid) m_refill.reserve(static_cast<size_t>(m_grid->GetWidth() * m_grid->GetHeight()));
}

void ShowcaseCascade::operator()(int frame) {
    // Steps fall on frames 0, 12, 24 and so on.
    if (frame % 12 != 0 || !m_grid) return;
    for (BaseBlockContainer* container : m_refill) {
        container->LoadData(container->GetData());
        container->Resolve();
        container->ForceAllBlockUpdateScale();
    }
    m_refill.clear();
    for (int k = 0; k < kMergesPerStep; ++k) {
        // The last row is left out, as in MergeEverything: on an 8 by 10 grid x is 0 to 7 and y is
        // 0 to 8. The grid must be at least 2 high for the remainder to exist.
        GridNode* node = m_grid->GetGridNode(static_cast<int>(m_rng() % m_grid->GetWidth()),
                                             static_cast<int>(m_rng() % (m_grid->GetHeight() - 1)));
        Merge(node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr);
    }
}

void ShowcaseCascade::MergeEverything() {
    if (!m_grid) return;
    for (int y = 0; y < m_grid->GetHeight() - 1; ++y)
        for (int x = 0; x < m_grid->GetWidth(); ++x) {
            GridNode* node = m_grid->GetGridNode(x, y);
            auto* c = node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr;
            // One container can be reached from several nodes, or may already be waiting for its
            // refill; the search keeps it from merging twice.
            if (c && std::find(m_refill.begin(), m_refill.end(), c) == m_refill.end()) Merge(c);
        }
}

void ShowcaseCascade::Merge(BaseBlockContainer* c) {
    if (!c || c->blocks.empty() || m_refill.size() == m_refill.capacity()) return;
    m_refill.push_back(c);
    Engine::Vector3 centre = c->transform()->position();
    int dir = -1;
    // The sign flips for each jelly block, so they play alternately with 1 and -1; other blocks
    // are passed over and do not flip it.
    for (BaseBlock* b : c->blocks)
        if (auto* j = dynamic_cast<JellyBlock*>(b))
            j->PlayMergingAnimation(centre, static_cast<float>(dir = -dir), 1.0f);
    SpawnBoardEffect(
        {BoardEffect::JellyExplosion, centre, 1.5f, Features::Common::JellyType::Color3});
}

}  // namespace Tavo::DevTools
