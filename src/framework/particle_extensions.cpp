/*
 * Spawns effect copies that remove themselves after a real-time delay. Each spawn function stores
 * an absolute deadline in a timer component on the copy, whose Update compares it with the clock
 * and then destroys or recycles the object.
 */
#include "framework/particle_extensions.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Tavo {

Engine::GameObject* ParticleExtensions::SpawnAutoDestroy(const Engine::Prefab& effect,
                                                         Engine::Vector3 position,
                                                         float delayDestroyTime) {
    if (!effect.build) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(effect);
    copy->transform()->SetPosition(position);
    auto* timer = copy->AddComponent<RealtimeAutoDestroy>();
    // Must be set before the timer's first Update, as the default of 0 counts as passed. Spawned
    // at 12.0 s with a delay of 1.5, the copy goes on the first update from 13.5 s.
    timer->realtimeDeadline = Engine::Time::realtimeSinceStartupAsDouble() + delayDestroyTime;
    return copy;
}

Engine::GameObject* ParticleExtensions::SpawnAutoRecycle(const Engine::Prefab& effect,
                                                         Engine::Vector3 position,
                                                         float delayRecycleTime) {
    if (!effect.build) return nullptr;
    Engine::GameObject* copy = Engine::ObjectPool::Spawn(effect);
    copy->transform()->SetPosition(position);
    auto* timer = copy->GetComponent<RealtimeAutoRecycle>();
    // A pooled copy may still carry its timer; a second one would leave the old, expired deadline
    // to recycle it early.
    if (!timer) timer = copy->AddComponent<RealtimeAutoRecycle>();
    timer->realtimeDeadline = Engine::Time::realtimeSinceStartupAsDouble() + delayRecycleTime;
    return copy;
}

void RealtimeAutoRecycle::Update() {
    if (Engine::Time::realtimeSinceStartupAsDouble() >= realtimeDeadline)
        Engine::ObjectPool::Recycle(gameObject());
}

void RealtimeAutoDestroy::Update() {
    if (Engine::Time::realtimeSinceStartupAsDouble() >= realtimeDeadline)
        Engine::Object::Destroy(gameObject());
}

}  // namespace Tavo
