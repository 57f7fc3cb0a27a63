/*
 * Simulates one point that lags behind the object on a soft spring. Each fixed step adds gravity
 * and the extra force to the velocity, damps it, moves the point, pulls it towards the anchor and
 * limits its distance. The velocity is then recomputed from the distance really covered, so those
 * corrections carry into the next step. UpdateVirtualPosition runs last, while the step's cached
 * position and scale are valid.
 */
#include "board/looks/pbd_soft_body.h"

#include "engine/physics.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector3;

Vector3 PbdSoftBody::AnchorAt(Vector3 position) const {
    Vector3 s = transform()->localScale();
    // A flat axis (scale 0) gives no offset instead of an infinite one.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return position + Vector3{div(offset.x, s.x), div(offset.y, s.y), div(offset.z, s.z)};
}

Vector3 PbdSoftBody::Anchor() const {
    return AnchorAt(transform()->position());
}

Vector3 PbdSoftBody::ownPosition() const {
    return m_Stepping ? m_StepPosition : transform()->position();
}

Vector3 PbdSoftBody::ownScale() const {
    if (!m_Stepping) return transform()->lossyScale();
    // The scale is read only if a follower asks for it, then kept until the placement changes.
    if (!m_StepScaleKnown) {
        m_StepScale = transform()->lossyScale();
        m_StepScaleKnown = true;
    }
    return m_StepScale;
}

void PbdSoftBody::Init() {
    m_VirtualPosition = Anchor();
    m_Prediction = m_VirtualPosition;
    m_Velocity = {};
}

void PbdSoftBody::FixedUpdate() {
    Step(Engine::Time::fixedDeltaTime());
}

void PbdSoftBody::Step(float dt) {
    if (dt <= 0.0f) return;
    // Where nothing up the tree moved, the world position is the one worked out at
    // the last step (the same bits: the same sums of the same values).
    const Engine::Transform* own = transform();
    const bool placed = m_NotesPlacement && m_Placement.Retake(own);
    if (!placed) {
        m_StepPosition = own->position();
        m_StepScaleKnown = false;
    }
    const Vector3 anchor = AnchorAt(m_StepPosition);
    m_Velocity =
        (m_Velocity + (Engine::Physics::gravity() * gravityScale + m_ExtraForce * mass) * dt) *
        (1.0f - damping);
    m_Prediction = m_VirtualPosition + m_Velocity * dt;

    Vector3 d = m_Prediction - anchor;
    // With mass 1 and stiffness 0.12 each step removes 12% of the distance to the anchor, so 0.1
    // becomes 0.088.
    if (d.magnitude() != 0.0f) m_Prediction = m_Prediction - d * (mass * stiffness);

    d = m_Prediction - anchor;
    float length = d.magnitude();
    if (length > maxDistance) {
        Vector3 direction = length > 0.00001f ? d / length : Vector3{};
        m_Prediction = anchor + direction * maxDistance;
    }
    m_Velocity = (m_Prediction - m_VirtualPosition) / dt;
    m_VirtualPosition = m_Prediction;
    // This must compare before m_LastPoint is overwritten below.
    m_RepeatsLastStep =
        placed && m_HasLastPoint && Engine::SameBits(m_LastPoint, m_VirtualPosition);
    m_LastPoint = m_VirtualPosition;
    m_HasLastPoint = true;
    m_Placed = placed;
    m_Stepping = true;
    UpdateVirtualPosition(m_VirtualPosition);
    m_Stepping = false;
    m_RepeatsLastStep = false;
}

}  // namespace Tavo::Features::GamePlay
