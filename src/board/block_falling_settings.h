#pragma once
// How fast a dropped container falls: each frame it moves down
// min(dt * (blockFallingStartSpeed + blockFallingAcceleration * dt), 0.4). The values
// come from the gameplay configuration; without one, these defaults hold.

namespace Tavo::Features::GamePlay {

struct BlockFallingSettings {
    float blockFallingStartSpeed = 18.0f;
    float blockFallingAcceleration = 40.0f;
};

// The values of the running game's gameplay configuration.
BlockFallingSettings CurrentBlockFallingSettings();

}  // namespace Tavo::Features::GamePlay
