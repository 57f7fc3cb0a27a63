#pragma once
// StaticObjectsContainer: the persistent root whose `staticControllersParent` holds
// the controllers that live across scene loads. The live EventController keeps the
// first one it meets and destroys any later duplicate.

#include "engine/component.h"
#include "engine/transform.h"

namespace Tavo {

class StaticObjectsContainer : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Transform> staticControllersParent;
};

}  // namespace Tavo
