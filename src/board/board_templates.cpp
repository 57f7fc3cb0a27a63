/*
 * Writes the addresses of the code-built templates into the configuration.
 */
#include "board/board_templates.h"

#include <memory>

#include "board/block_container_templates.h"
#include "board/grid_node_template.h"
#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {

void RegisterBoardTemplates(Tavo::GameConfig& config) {
    // Missing records are created first so the writes below have a target. Existing records keep
    // their other values, but their template pointers are overwritten.
    if (!config.gridConfig) config.gridConfig = std::make_shared<GridConfig>();
    if (!config.gameplayConfig) config.gameplayConfig = std::make_shared<GameplayConfig>();
    config.gridConfig->prefabGridNode = &GridNodeTemplate();
    config.gameplayConfig->prefabNormalBlockContainer = &NormalBlockContainerTemplate();
    config.gameplayConfig->prefabFrozenBlockContainer = &FrozenBlockContainerTemplate();
    config.gameplayConfig->prefabWoodenBlockContainer = &WoodenBlockContainerTemplate();
}

}  // namespace Tavo::Features::GamePlay
