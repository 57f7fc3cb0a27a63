#pragma once
// The particle effects of the board: ice breaking, wood breaking and one jelly
// explosion per colour (indexed by the JellyType value). The effects are code-made
// templates (the board looks make the game's own set).

#include <vector>

#include "engine/math.h"
#include "engine/object_pool.h"
#include "level_data/common_types.h"

namespace Tavo {

class ParticleConfig {
public:
    Engine::Prefab iceExplosionVFX;
    Engine::Prefab woodExplosionVFX;
    std::vector<Engine::Prefab> jellyExplosions;

    // The explosion at the colour's index, or the first one when the index is
    // outside the list; null only when the list is empty.
    const Engine::Prefab* GetJellyExplosion(Features::Common::JellyType type) const;

    // The colour each jelly explosion is tinted with, by JellyType value.
    const std::vector<Engine::Color>& colors() const { return m_Colors; }
    void SetColors(std::vector<Engine::Color> colors) { m_Colors = std::move(colors); }

private:
    std::vector<Engine::Color> m_Colors;
};

}  // namespace Tavo
