/*
 * Turns local position, rotation and scale into world values by walking the parent chain, and
 * moves objects within the tree. The world getters keep their results in mutable fields, with a
 * bit in m_kept for each. A world setter converts its argument into the parent's space, stores the
 * local value, and calls Changed() to drop what depends on it. This relies on one rule: above a
 * transform that keeps anything, every ancestor has a nonzero m_kept.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace Engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

// Scales, rotates, then offsets, and hands the result to the parent. With no rotation, scale 2 and
// local position (5,0,0), the point (1,0,0) becomes (7,0,0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* up = parent();
    // The ancestors are undone first, from the root down, so this level's steps are reversed last.
    // An axis with zero scale gives 0 instead of a division by zero.
    Vector3 p = up ? up->InverseTransformPoint(world) : world;
    Vector3 unrotated = m_localRotation.inverse() * (p - m_localPosition);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

// Children with m_kept at 0 are skipped along with their whole subtree, since nothing below them
// can be holding a value.
void Transform::ForgetWorld() {
    m_kept = 0;
    GameObject* self = gameObject();
    if (!self) return;
    for (auto& child : self->children())
        if (Transform* t = child->transform(); t && t->m_kept) t->ForgetWorld();
}

void Transform::KeepUnderParents() const {
    // Stops at the first marked ancestor because those above it are marked already. Plain
    // assignment loses no bits, as m_kept is 0 here.
    for (const Transform* t = parent(); t && !t->m_kept; t = t->parent())
        t->m_kept = kBelow;
}

Vector3 Transform::position() const {
    if (m_kept & kPosition) return m_position;
    KeepUnderParents();
    Transform* up = parent();
    m_position = up ? up->TransformPoint(m_localPosition) : m_localPosition;
    m_kept |= kPosition;
    return m_position;
}

void Transform::SetPosition(Vector3 world) {
    Transform* up = parent();
    m_localPosition = up ? up->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const {
    if (m_kept & kRotation) return m_rotation;
    KeepUnderParents();
    Transform* up = parent();
    m_rotation = up ? up->rotation() * m_localRotation : m_localRotation;
    m_kept |= kRotation;
    return m_rotation;
}

void Transform::SetRotation(Quaternion world) {
    Transform* up = parent();
    m_localRotation = up ? up->rotation().inverse() * world : world;
    Changed();
}

Vector3 Transform::lossyScale() const {
    if (m_kept & kScale) return m_scale;
    KeepUnderParents();
    Transform* up = parent();
    // Multiplies axis by axis and ignores rotations between levels.
    m_scale = up ? Vector3::Scale(up->lossyScale(), m_localScale) : m_localScale;
    m_kept |= kScale;
    return m_scale;
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == self->parent()) return;
    for (GameObject* g = target; g; g = g->parent())
        if (g == self) return;  // cannot move under its own descendant
    // Read while the old parent chain is still in place; after the move the same getters would
    // answer for the new one.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    std::unique_ptr<GameObject> owned = self->Detach();
    if (!owned) return;
    self->AttachUnder(target, std::move(owned), -1);
    // What this one and those below kept was under the old parent.
    ForgetWorld();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 3 gives local scale 2.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                        safeDiv(worldScale.z, ps.z)};
        Changed();
    }
    self->RefreshActive(target ? target->activeInHierarchy() : true);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& kids = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[index]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    auto& list = self->parent() ? self->parent()->children() : self->scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    GameObject* p = self->parent();
    std::unique_ptr<GameObject> owned = self->Detach();
    if (!owned) return;
    auto& list = p ? p->m_children : self->m_scene->m_roots;
    // Clamped after the detach, so the index counts the siblings without this object. As last of
    // three, SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    GameObject* self = gameObject();
    auto& list = self->parent() ? self->parent()->children() : self->scene()->roots();
    SetSiblingIndex(static_cast<int>(list.size()));
}

// Takes the first child matching each name and never backtracks to a later namesake. An empty path
// gives this transform, and "a/" gives the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->gameObject()->children())
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace Engine
