#pragma once
// Where the level controller's content comes from: the game configuration held in
// Pool (catalogue, per-level overrides, container and tie templates). Each lookup
// answers a safe value when the configuration lacks a part.

#include <memory>
#include <vector>

#include "engine/object_pool.h"
#include "level_data/custom_level_config.h"
#include "level_data/level_data.h"
#include "level_data/level_loader.h"

namespace Tavo::Features::GamePlay {

// The definition of the player's level `levelNumber` (document, id, move budget),
// before overrides; nullptr when the catalogue cannot build one.
std::shared_ptr<NormalLevelData> BuildLevelDefinition(int levelNumber);
// Move and objective overrides of the level, each when its flag is set.
void ApplyLevelOverrides(NormalLevelData& level, int levelNumber, const LevelFeatureFlags& flags);
// The tie squares of the level (empty without an override model).
std::vector<LevelV2::TieSquareModel> GetTieSquares(int levelNumber);
// The template a container of that kind is made from.
const Engine::Prefab& ContainerTemplate(Common::BlockContainerType kind);
// The template of a tie band.
const Engine::Prefab& TieLineSegmentPrefab();

}  // namespace Tavo::Features::GamePlay
