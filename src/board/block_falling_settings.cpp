/*
 * Reads the fall speed and acceleration from the game configuration anew on each call, and keeps
 * the struct's defaults when the configuration or its gameplay part is absent.
 */
#include "board/block_falling_settings.h"

#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {

BlockFallingSettings CurrentBlockFallingSettings() {
    BlockFallingSettings settings;
    const Tavo::GameConfig* config = Tavo::Pool::Get<Tavo::GameConfig>();
    if (config && config->gameplayConfig) {
        settings.blockFallingStartSpeed = config->gameplayConfig->blockFallingStartSpeed;
        settings.blockFallingAcceleration = config->gameplayConfig->blockFallingAcceleration;
    }
    return settings;
}

}  // namespace Tavo::Features::GamePlay
