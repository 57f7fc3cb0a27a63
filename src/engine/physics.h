#pragma once
// The physics settings other code reads: the world's gravity. The fixed physics
// step is Time::fixedDeltaTime.

#include "engine/math.h"

namespace Engine {

class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
};

}  // namespace Engine
