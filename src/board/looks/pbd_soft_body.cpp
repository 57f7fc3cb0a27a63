#include "board/looks/pbd_soft_body.h"

#include "engine/physics.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector3;

Vector3 PbdSoftBody::Anchor() const {
    Vector3 s = transform()->localScale();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return transform()->position() +
           Vector3{div(offset.x, s.x), div(offset.y, s.y), div(offset.z, s.z)};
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
    const Vector3 anchor = Anchor();
    m_Velocity =
        (m_Velocity + (Engine::Physics::gravity() * gravityScale + m_ExtraForce * mass) * dt) *
        (1.0f - damping);
    m_Prediction = m_VirtualPosition + m_Velocity * dt;

    Vector3 d = m_Prediction - anchor;
    if (d.magnitude() != 0.0f) m_Prediction = m_Prediction - d * (mass * stiffness);

    d = m_Prediction - anchor;
    float length = d.magnitude();
    if (length > maxDistance) {
        Vector3 direction = length > 0.00001f ? d / length : Vector3{};
        m_Prediction = anchor + direction * maxDistance;
    }
    m_Velocity = (m_Prediction - m_VirtualPosition) / dt;
    m_VirtualPosition = m_Prediction;
    UpdateVirtualPosition(m_VirtualPosition);
}

}  // namespace Tavo::Features::GamePlay
