#pragma once
// ConfettiGroup: the celebration over a won level. A few bursts of confetti at
// random points of an area of the canvas, kept apart from each other, one after
// another; drawn over the screens.

#include "engine/math.h"
#include "framework/base_game_behaviour.h"
#include "framework/registration.h"

namespace Engine {
class ParticleSystem;
}

namespace Tavo {

class ConfettiGroup : public BaseGameBehaviour, public IGroup {
public:
    Engine::Vector2 areaX{-200.0f, 200.0f};  // canvas x range of the burst points
    Engine::Vector2 areaY{100.0f, 400.0f};   // canvas y range
    float radiusNoOverlap = 120.0f;          // burst points at least this far apart
    int bursts = 4;
    float burstInterval = 0.15f;  // seconds between two bursts
    Engine::ParticleSystem* mainVfx = nullptr;

    // Contract: before any awake; registers the group in Pool.
    void LocateGroup() override;
    // Plays the bursts (a running show starts over).
    void ShowConfetti();
    // Stops the bursts still to come.
    void StopConfetti();

    // Builds the group and its particle effect under `parent` (the canvas).
    static ConfettiGroup* Build(Engine::Transform* parent);

private:
    Engine::Routine IEShow();
};

}  // namespace Tavo
