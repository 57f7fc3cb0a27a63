/*
 * Supplies level definitions, overrides, tie squares and templates from the GameConfig held in
 * Pool. Each function fetches the configuration anew and checks the parts it needs before using
 * them. BuildLevelDefinition comes first, as ApplyLevelOverrides edits a level that already
 * exists.
 */
#include "board/level_sources.h"

#include "board/block_container_templates.h"
#include "board/tie_line_segment.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {
namespace {
GameConfig* Config() {
    return Pool::Get<GameConfig>();
}
}  // namespace

std::shared_ptr<NormalLevelData> BuildLevelDefinition(int levelNumber) {
    GameConfig* config = Config();
    if (!config || !config->originalLevelConfig) return nullptr;
    std::unique_ptr<NormalLevelData> level =
        LevelLoader::GetLevelData(*config->originalLevelConfig, levelNumber);
    // A null result from the loader becomes an empty shared_ptr, so callers have one null check
    // for both failures.
    return std::shared_ptr<NormalLevelData>(std::move(level));
}

void ApplyLevelOverrides(NormalLevelData& level, int levelNumber, const LevelFeatureFlags& flags) {
    GameConfig* config = Config();
    // Without override data the level keeps its values.
    if (!config || !config->customLevelConfig) return;
    LevelLoader::ApplyOverrides(level, *config->customLevelConfig, levelNumber, flags);
}

std::vector<LevelV2::TieSquareModel> GetTieSquares(int levelNumber) {
    GameConfig* config = Config();
    if (!config || !config->customLevelConfig) return {};
    const auto* squares = config->customLevelConfig->GetSquareData(levelNumber);
    return squares ? *squares : std::vector<LevelV2::TieSquareModel>{};
}

// A configured prefab wins; a missing configuration or a kind it lacks falls back to the board's
// own template.
const Engine::Prefab& ContainerTemplate(Common::BlockContainerType kind) {
    GameConfig* config = Config();
    if (config && config->gameplayConfig)
        if (const Engine::Prefab* p = config->gameplayConfig->GetPrefabBlockContainer(kind))
            return *p;
    return BlockContainerTemplate(kind);
}

const Engine::Prefab& TieLineSegmentPrefab() {
    GameConfig* config = Config();
    // Tested left to right, so each pointer is known to be set before the next is read through it.
    if (config && config->tieSquareConfig && config->tieSquareConfig->tieLineSegmentPrefab)
        return *config->tieSquareConfig->tieLineSegmentPrefab;
    return TieLineSegmentTemplate();
}

}  // namespace Tavo::Features::GamePlay
