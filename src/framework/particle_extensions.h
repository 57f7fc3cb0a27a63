#pragma once
// ParticleExtensions: one-shot effects. SpawnAutoDestroy makes a copy of an effect
// template at a world position (keeping the rotation the template gives it) and
// destroys the copy after a number of seconds of real time, so effects finish even
// while the game time is paused. SpawnAutoRecycle does the same with a copy taken
// from the object pool and parked there again: effects that burst all through play
// build no objects once the pool holds enough copies.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace Tavo {

class ParticleExtensions {
public:
    // The copy, or null for a template without a build function.
    static Engine::GameObject* SpawnAutoDestroy(const Engine::Prefab& effect,
                                                Engine::Vector3 position, float delayDestroyTime);
    // The same through the object pool; the copy is recycled instead of destroyed.
    static Engine::GameObject* SpawnAutoRecycle(const Engine::Prefab& effect,
                                                Engine::Vector3 position, float delayRecycleTime);
};

// Destroys its object once `realtimeDeadline` (Time::realtimeSinceStartup) passes.
class RealtimeAutoDestroy : public Engine::Behaviour {
public:
    double realtimeDeadline = 0.0;
    // Contract: every frame; destroys the object once the deadline has passed.
    void Update() override;
};

// Parks its object in the object pool once `realtimeDeadline` passes.
class RealtimeAutoRecycle : public Engine::Behaviour {
public:
    double realtimeDeadline = 0.0;
    // Contract: every frame; recycles the object once the deadline has passed.
    void Update() override;
};

}  // namespace Tavo
