#pragma once
// The templates that screens and effects spawn by name: the flying coin and gem, the
// combo text, and the two booster effects. The templates are code-made object trees
// (a template with no build function makes nothing); the screens that use them fill
// them in.

#include "engine/object_pool.h"
#include "framework/base_config.h"

namespace Tavo {

class PrefabConfig : public BaseConfig {
public:
    Engine::Prefab prefabCoin;
    Engine::Prefab prefabGem;
    Engine::Prefab txtCombo;
    Engine::Prefab prefabRainbowHelper;
    Engine::Prefab prefabShuffleHelper;
};

}  // namespace Tavo
