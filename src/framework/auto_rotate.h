#pragma once
// AutoRotate: turns its object every frame by `rotateVector` degrees per second per
// axis (scaled time), about its own axes or the world's.

#include "engine/component.h"
#include "engine/math.h"

namespace Tavo {

enum class spaceEnum { Local = 0, World = 1 };

class AutoRotate : public Engine::Behaviour {
public:
    Engine::Vector3 rotateVector{0.0f, 0.0f, 0.0f};
    spaceEnum rotateSpace = spaceEnum::Local;

    void Update() override;
};

}  // namespace Tavo
