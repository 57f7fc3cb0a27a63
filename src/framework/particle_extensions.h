#pragma once
// ParticleExtensions: one-shot effects. SpawnAutoDestroy makes a copy of an effect
// template at a world position (keeping the rotation the template gives it) and
// destroys the copy after a number of seconds of real time, so effects finish even
// while the game time is paused.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace Tavo {

class ParticleExtensions {
public:
    // The copy, or null for a template without a build function.
    static Engine::GameObject* SpawnAutoDestroy(const Engine::Prefab& effect,
                                                Engine::Vector3 position, float delayDestroyTime);
};

// Destroys its object once `realtimeDeadline` (Time::realtimeSinceStartup) passes.
class RealtimeAutoDestroy : public Engine::Behaviour {
public:
    double realtimeDeadline = 0.0;
    void Update() override;
};

}  // namespace Tavo
