#pragma once
// A position-based soft-body point tied to an anchor: it trails behind its object
// when the object moves, sags with gravity and springs back. Drawings derive from
// it and turn the point into a wobble (UpdateVirtualPosition).

#include "engine/component.h"
#include "engine/math.h"
#include "engine/transform_stamp.h"

namespace Tavo::Features::GamePlay {

class PbdSoftBody : public Engine::Behaviour {
public:
    float mass = 1.0f;
    float gravityScale = 0.05f;
    float stiffness = 0.12f;
    float damping = 0.08f;
    Engine::Vector3 offset{};
    float maxDistance = 0.2f;

    // The anchor: own position plus `offset` divided component-wise by the local scale.
    Engine::Vector3 Anchor() const;
    // One fixed step of dt seconds (FixedUpdate calls it with the fixed step).
    void Step(float dt);

    Engine::Vector3 virtualPosition() const { return m_VirtualPosition; }
    Engine::Vector3 velocity() const { return m_Velocity; }
    void SetExtraForce(Engine::Vector3 force) { m_ExtraForce = force; }
    // Moves the point (tests and a hard push; the velocity is kept).
    void SetVirtualPosition(Engine::Vector3 p) { m_VirtualPosition = p; }

    // Contract: called after every step with the new point.
    virtual void UpdateVirtualPosition(Engine::Vector3 point) { (void)point; }
    // Contract: puts the point on the anchor at rest (called when enabled).
    virtual void Init();

    // Contract: enabling starts the point at rest on the anchor.
    void OnEnable() override { Init(); }
    // Contract: one Step with the fixed time step per physics step.
    void FixedUpdate() override;

    // While UpdateVirtualPosition runs: true when the step repeats the one before it
    // for what follows the point: the same point, and this object and its ancestors
    // stand exactly as they did then. A follower whose own outputs still hold what
    // it wrote then may leave them be (it would write the same bits again).
    bool repeatsLastStep() const { return m_RepeatsLastStep; }
    // While UpdateVirtualPosition runs: true when this object and its ancestors
    // stand exactly as they did at the step before (the point may have moved).
    bool standsAsLastStep() const { return m_Stepping && m_Placed; }
    // This object's world position and scale (those of the running step while it
    // runs, worked out once for as long as nothing up the tree moves).
    Engine::Vector3 ownPosition() const;
    Engine::Vector3 ownScale() const;

protected:
    // Whether steps note where this object stands (repeatsLastStep and
    // standsAsLastStep answer false without): for followers that skip work on it.
    bool m_NotesPlacement = false;
    Engine::Vector3 m_VirtualPosition{};
    Engine::Vector3 m_ExtraForce{};
    Engine::Vector3 m_Velocity{};
    Engine::Vector3 m_Prediction{};

private:
    // A body at rest steps to the very same point frame after frame; what is
    // remembered here lets it and its followers see that without walking the tree.
    Engine::TransformStamp m_Placement;
    Engine::Vector3 AnchorAt(Engine::Vector3 position) const;
    Engine::Vector3 m_StepPosition{};
    Engine::Vector3 m_LastPoint{};
    bool m_HasLastPoint = false;
    mutable Engine::Vector3 m_StepScale{};
    mutable bool m_StepScaleKnown = false;
    bool m_Placed = false;
    bool m_RepeatsLastStep = false;
    bool m_Stepping = false;
};

}  // namespace Tavo::Features::GamePlay
