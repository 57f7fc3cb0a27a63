#pragma once
// The drawings that follow a soft-body point:
//   JellyBlockRenderer   the body's top edge ("_TopOffset") and the face
//   JellyHeadRenderer    a sprite head leaning with the point ("_Offset")
//   LeafRenderer         a leaf swinging about the viewing axis
// The body's own look is JellyBodyRenderer (jelly_looks.h), which reads the offset
// from its material.

#include <functional>
#include <string>
#include <vector>

#include "board/looks/pbd_soft_body.h"
#include "engine/renderer.h"

namespace Tavo::Features::GamePlay {

class JellyBlockRenderer : public PbdSoftBody {
public:
    static constexpr const char* kTopOffset = "_TopOffset";
    using OffsetListener = std::function<void(Engine::Vector3 offset)>;

    // Its face, top offset and leaf skip rewriting what a repeated step would write.
    JellyBlockRenderer() { m_NotesPlacement = true; }

    Engine::Renderer* meshRenderer = nullptr;  // the body drawing
    Engine::GameObject* face = nullptr;

    // Listeners receive the offset as (x, y, 0) every time it is set.
    int AddOffsetListener(OffsetListener listener);
    void RemoveOffsetListener(int id);

    // Contract: offset = point - own position; the face moves to that offset from
    // the body, 0.7 towards the viewer; then SetOffset.
    void UpdateVirtualPosition(Engine::Vector3 point) override;
    // The body material's "_TopOffset" becomes (x, 0, y, 0); listeners hear (x, y, 0).
    void SetOffset(float x, float y);
    // Animates "_TopOffset" to (target.x, 0, target.y, 0) in `time` seconds,
    // telling the listeners on every step. Returns the tween's id.
    std::string DoOffset(Engine::Vector2 target, float time);
    Engine::Vector2 currentOffset() const { return m_Offset; }
    // While listeners hear an offset: true when a soft-body step sets it and the
    // step repeats the one before (repeatsLastStep); one that set the offset then
    // and finds its own outputs as it left them may skip working them out again.
    bool offsetRepeatsLastStep() const { return m_Dispatching && m_StepRepeats; }
    // While listeners hear an offset: true when a soft-body step sets it.
    bool offsetFromStep() const { return m_Dispatching && m_FromStep; }

    // Contract: drops the listeners (they may point at objects going too).
    void OnDestroy() override;

private:
    void ApplyOffset(float x, float y, bool fromStep);
    std::vector<std::pair<int, OffsetListener>> m_Listeners;
    std::vector<std::pair<int, OffsetListener>> m_Pending;  // added during a walk
    int m_NextListener = 1;
    bool m_Dispatching = false;
    bool m_FromStep = false;
    bool m_StepRepeats = false;
    Engine::Vector2 m_Offset{};
    // What the last step wrote, to tell whether a repeated step would write it again.
    Engine::Vector3 m_FaceLocal{};
    const Engine::Transform* m_FaceParent = nullptr;
    const Engine::Material* m_OffsetMaterial = nullptr;
};

class JellyHeadRenderer : public PbdSoftBody {
public:
    static constexpr const char* kOffset = "_Offset";
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    float volume = 1.0f;
    // Contract: the sprite material's "_Offset" = (point.x - own x) x volume.
    void UpdateVirtualPosition(Engine::Vector3 point) override;
};

class LeafRenderer : public PbdSoftBody {
public:
    Engine::Transform* leafTransform = nullptr;
    float volume = 1.0f;
    // Contract: leaf rotation about the viewing axis = acos((point.x - own x) /
    // maxDistance x volume) in degrees, minus 90 (the cosine clamped to [-1, 1]).
    void UpdateVirtualPosition(Engine::Vector3 point) override;
    static float SwingDegrees(float dx, float maxDistance, float volume);

private:
    // The leaf swung last, the angle and the rotation it was given.
    const Engine::Transform* m_SwungLeaf = nullptr;
    float m_SwungDegrees = 0.0f;
    Engine::Quaternion m_SwingRotation{};
};

}  // namespace Tavo::Features::GamePlay
