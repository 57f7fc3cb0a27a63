#include "board/looks/jelly_renderers.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector2;
using Engine::Vector3;

int JellyBlockRenderer::AddOffsetListener(OffsetListener listener) {
    int id = m_NextListener++;
    // During a walk the list must not move: newcomers wait until it is over.
    (m_Dispatching ? m_Pending : m_Listeners).emplace_back(id, std::move(listener));
    return id;
}

void JellyBlockRenderer::RemoveOffsetListener(int id) {
    if (id == 0) return;
    if (m_Dispatching) {
        for (auto& entry : m_Listeners)
            if (entry.first == id) entry.first = 0;
        std::erase_if(m_Pending, [id](const auto& entry) { return entry.first == id; });
        return;
    }
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

void JellyBlockRenderer::UpdateVirtualPosition(Vector3 point) {
    Vector3 own = ownPosition();
    Vector2 offset{point.x - own.x, point.y - own.y};
    if (face) {
        // A step that repeats the last one would put the face where it already is
        // (it hangs under this body's parent, so that stands still too).
        Engine::Transform* faceTransform = face->transform();
        const bool holds =
            repeatsLastStep() && (!meshRenderer || meshRenderer->transform() == transform()) &&
            faceTransform->parent() == m_FaceParent && m_FaceParent == transform()->parent() &&
            Engine::SameBits(faceTransform->localPosition(), m_FaceLocal);
        if (!holds) {
            // The body is this object as the looks build it: its position is known.
            Vector3 body = meshRenderer && meshRenderer->transform() != transform()
                               ? meshRenderer->transform()->position()
                               : own;
            faceTransform->SetPosition(Vector3{offset.x, offset.y, (point.z - own.z) - 0.7f} +
                                       body);
            m_FaceLocal = faceTransform->localPosition();
            m_FaceParent = faceTransform->parent();
        }
    }
    ApplyOffset(offset.x, offset.y, true);
}

void JellyBlockRenderer::SetOffset(float x, float y) {
    ApplyOffset(x, y, false);
}

void JellyBlockRenderer::ApplyOffset(float x, float y, bool fromStep) {
    m_Offset = {x, y};
    const bool repeats = fromStep && repeatsLastStep();
    if (meshRenderer) {
        const Engine::Vector4 top{x, 0.0f, y, 0.0f};
        // The body's own material, not replaced since, already holding this value.
        const Engine::Material* active = meshRenderer->activeMaterial();
        const bool holds = repeats && active && active == m_OffsetMaterial &&
                           active->HasProperty(kTopOffset) &&
                           Engine::SameBits(active->GetVector(kTopOffset), top);
        if (!holds) {
            Engine::Material& material = meshRenderer->material();
            material.SetVector(kTopOffset, top);
            m_OffsetMaterial = &material;
        }
    }
    // Without a copy (this runs every physics step). Listeners removed meanwhile,
    // even the running one, are only marked and go once the walk is over; ones
    // added meanwhile first hear the next offset.
    m_Dispatching = true;
    m_FromStep = fromStep;
    m_StepRepeats = repeats;
    const size_t count = m_Listeners.size();
    for (size_t i = 0; i < count; ++i)
        if (m_Listeners[i].first != 0) m_Listeners[i].second({x, y, 0.0f});
    m_Dispatching = false;
    m_FromStep = false;
    m_StepRepeats = false;
    std::erase_if(m_Listeners, [](const auto& entry) { return entry.first == 0; });
    if (!m_Pending.empty()) {
        for (auto& entry : m_Pending)
            m_Listeners.push_back(std::move(entry));
        m_Pending.clear();
    }
}

std::string JellyBlockRenderer::DoOffset(Vector2 target, float time) {
    std::string id = "do_top_offset_" + std::to_string(GetInstanceID());
    Engine::DOTween::Kill(id);
    Engine::DOTween::To<Vector2>([this] { return m_Offset; },
                                 [this](Vector2 v) { SetOffset(v.x, v.y); }, target, time)
        .SetId(id)
        .SetTarget(this);
    return id;
}

void JellyBlockRenderer::OnDestroy() {
    m_Listeners.clear();
}

void JellyHeadRenderer::UpdateVirtualPosition(Vector3 point) {
    if (!spriteRenderer) return;
    spriteRenderer->material().SetFloat(kOffset, (point.x - transform()->position().x) * volume);
}

float LeafRenderer::SwingDegrees(float dx, float maxDistance, float volume) {
    float c = maxDistance != 0.0f ? dx / maxDistance * volume : 0.0f;
    // The point may end a step a hair past maxDistance; acos must not see that.
    c = Engine::Mathf::Clamp(c, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f - 90.0f;
}

void LeafRenderer::UpdateVirtualPosition(Vector3 point) {
    if (!leafTransform) return;
    float deg = SwingDegrees(point.x - ownPosition().x, maxDistance, volume);
    // In quarter degrees: a leaf at rest whose point still trembles by a hair keeps
    // one angle, so its drawing is reused frame after frame (and the rotation it
    // already has is not worked out again).
    deg = std::round(deg * 4.0f) / 4.0f;
    if (leafTransform == m_SwungLeaf && Engine::SameBits(deg, m_SwungDegrees) &&
        Engine::SameBits(leafTransform->localRotation(), m_SwingRotation))
        return;
    leafTransform->SetLocalEulerAngles({0.0f, 0.0f, deg});
    m_SwungLeaf = leafTransform;
    m_SwungDegrees = deg;
    m_SwingRotation = leafTransform->localRotation();
}

}  // namespace Tavo::Features::GamePlay
