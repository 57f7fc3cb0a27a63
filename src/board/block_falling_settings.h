#pragma once
// How fast a dropped container falls: each frame it moves down
// min(dt * (blockFallingStartSpeed + blockFallingAcceleration * dt), 0.4).

namespace Tavo::Features::GamePlay {

struct BlockFallingSettings {
    float blockFallingStartSpeed = 12.0f;
    float blockFallingAcceleration = 0.0f;
};

// The values of the running game's gameplay configuration.
BlockFallingSettings CurrentBlockFallingSettings();

}  // namespace Tavo::Features::GamePlay
