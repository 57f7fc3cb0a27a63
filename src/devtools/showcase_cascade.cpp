#include "devtools/showcase_cascade.h"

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
}

void ShowcaseCascade::operator()(int frame) {
    if (frame % 12 != 0 || !m_grid) return;
    for (size_t i = 0; i < m_refillCount; ++i)
        if (BaseBlockContainer* container = m_refill[i].first) {
            container->LoadData(m_refill[i].second);
            container->Resolve();
            container->ForceAllBlockUpdateScale();
        }
    m_refillCount = 0;
    for (int k = 0; k < kMergesPerStep; ++k) {
        GridNode* node = m_grid->GetGridNode(static_cast<int>(m_rng() % m_grid->GetWidth()),
                                             static_cast<int>(m_rng() % (m_grid->GetHeight() - 1)));
        auto* c = node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr;
        if (!c || c->blocks.empty()) continue;
        m_refill[m_refillCount].first = c;
        m_refill[m_refillCount++].second = c->GetData();
        Engine::Vector3 centre = c->transform()->position();
        int dir = -1;
        for (BaseBlock* b : c->blocks)
            if (auto* j = dynamic_cast<JellyBlock*>(b))
                j->PlayMergingAnimation(centre, static_cast<float>(dir = -dir), 1.0f);
        SpawnBoardEffect(
            {BoardEffect::JellyExplosion, centre, 1.5f, Features::Common::JellyType::Color3});
    }
}

}  // namespace Tavo::DevTools
