/*
 * Picks a jelly explosion by its colour value, falling back to the first one when the index is
 * outside the list.
 */
#include "level_data/particle_config.h"

namespace Tavo {

const Engine::Prefab* ParticleConfig::GetJellyExplosion(Features::Common::JellyType type) const {
    if (jellyExplosions.empty()) return nullptr;
    int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(jellyExplosions.size())) return &jellyExplosions[0];
    return &jellyExplosions[static_cast<size_t>(index)];
}

}  // namespace Tavo
