#pragma once
// The UI templates the screens and effects spawn from the object pool: the flying
// coin and gem, and the two booster icons that fly to their buttons. Each is a small
// canvas element (a RectTransform and an icon image).

#include <memory>

#include "engine/object_pool.h"

namespace Tavo {

class PrefabConfig;

namespace UIPrefabs {
const Engine::Prefab& Coin();
const Engine::Prefab& Gem();
const Engine::Prefab& RainbowHelper();
const Engine::Prefab& ShuffleHelper();
// A template table holding the ones above.
std::shared_ptr<PrefabConfig> MakePrefabConfig();
}  // namespace UIPrefabs

}  // namespace Tavo
