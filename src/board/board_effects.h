#pragma once
// The one place where board code asks for a particle effect. Containers and the
// merge cascade call SpawnBoardEffect; whoever owns the particle templates installs
// a spawner once (the effect group wires it to the particle configuration). Without
// a spawner, requests are dropped, so headless runs need no particles.

#include <functional>

#include "engine/math.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

enum class BoardEffect {
    IceExplosion,    // a frozen container lost a level
    WoodExplosion,   // a wooden box was hit or broke
    JellyExplosion,  // a group of jellies merged (coloured by `colour`)
};

struct BoardEffectRequest {
    BoardEffect effect = BoardEffect::JellyExplosion;
    Engine::Vector3 position{};
    float lifetime = 1.5f;  // seconds of real time before the copy is destroyed
    Common::JellyType colour = Common::JellyType::Default;
};

using BoardEffectSpawner = std::function<void(const BoardEffectRequest&)>;

// Installs the spawner (an empty function removes it).
void SetBoardEffectSpawner(BoardEffectSpawner spawner);
void SpawnBoardEffect(const BoardEffectRequest& request);

}  // namespace Tavo::Features::GamePlay
