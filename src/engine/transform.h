#pragma once
// Position, rotation and scale of a game object relative to its parent. The tree
// itself (children, order) lives in GameObject; Transform reads it from there.

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

enum class Space { Self = 0, World = 1 };

class Transform : public Component {
public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        Changed();
    }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) {
        m_localRotation = q;
        Changed();
    }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

    Transform* parent() const;
    // Moves this object under `parent` (nullptr: scene root). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale = Vector3::one();
    // The world position, rotation and scale are kept until this transform or one
    // above it changes: the board (and every frame's look keys) ask for the same ones
    // many times, and most objects stand still from one frame to the next. Whatever
    // keeps a value, so does its parent (kBelow at least): a change goes down the
    // tree only as far as something is kept.
    enum : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kBelow = 8 };
    void Changed() {
        if (m_kept) ForgetWorld();
    }
    // Drops what this transform and every one below it keep.
    void ForgetWorld();
    // Before this one keeps a value: its parents learn that something below them does.
    void KeepUnderParents() const;
    mutable std::uint8_t m_kept = 0;
    mutable Vector3 m_position{};
    mutable Quaternion m_rotation{};
    mutable Vector3 m_scale{};
};

}  // namespace Engine
