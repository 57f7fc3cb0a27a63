#pragma once
// A position-based soft-body point tied to an anchor: it trails behind its object
// when the object moves, sags with gravity and springs back. Drawings derive from
// it and turn the point into a wobble (UpdateVirtualPosition).

#include "engine/component.h"
#include "engine/math.h"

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

protected:
    Engine::Vector3 m_VirtualPosition{};
    Engine::Vector3 m_ExtraForce{};
    Engine::Vector3 m_Velocity{};
    Engine::Vector3 m_Prediction{};
};

}  // namespace Tavo::Features::GamePlay
