#pragma once
// A coloured (or rainbow) jelly block.
//
// Object tree below the block root (see BlockContainerTemplates):
//   body            the jelly body drawing (`jellyRenderer` attaches here)
//   face            the face drawing; scaled by the block's (height, width)
//   leafReference   the point the leaf decoration follows
//   leaf            the leaf group (GroupLeaf): one look per colour plus rainbow
//
// The soft-body drawing is optional: `jellyRenderer` may stay null (headless runs);
// the merge animation then still runs on the transforms and on `bodyOffset`, the
// sideways and upward squash of the body's top edge that drawing code reads.

#include <string>

#include "board/base_block.h"
#include "board/group_leaf.h"

namespace Tavo::Features::GamePlay {

class JellyBlock : public BaseBlock {
public:
    JellyType type = JellyType::Default;
    Engine::GameObject* face = nullptr;
    // The soft-body body drawing; null until drawing code attaches one.
    Engine::Behaviour* jellyRenderer = nullptr;
    Engine::GameObject* leafReference = nullptr;
    GroupLeaf* groupLeaf = nullptr;
    // Squash of the body during the merge animation, scaled by the offset scale.
    Engine::Vector2 mergingOffset{0.3f, 0.4f};
    // Length of the merge animation in seconds.
    float mergingTime = 0.4f;
    // Current squash of the body's top edge (animated by the merge).
    Engine::Vector2 bodyOffset{};

    // Contract: face and leaf scale first, then the block scale at once.
    void UpdateScale() override;
    // Contract: face and leaf scale first, then the 0.2 s out-back scale animation.
    float PlayResolveAnimation() override;
    // Contract: always Jelly.
    ItemType GetItemType() const override { return ItemType::Jelly; }
    // Contract: also stops the merge animation, puts the face back and switches the
    // soft-body drawing on again (the merge switched it off).
    void ResetBlock() override;

    // Colour, leaf and (through drawing code reading `type`) material and face.
    void SetType(JellyType colour);
    // Squash, fly to `center` shrinking, then hide; returns mergingTime. A negative
    // direction squashes to the left.
    float PlayMergingAnimation(Engine::Vector3 center, float direction, float offsetScale);
    // Switches the soft-body drawing on or off (nothing without a drawing).
    void SetActivePhysic(bool active);
    bool IsPhysicActive() const { return m_PhysicActive; }
    // Leaf decoration on or off (hidden while the jelly sits in unthawed ice).
    void SetLeafVisible(bool visible);

    // Face scale for a block of (height, width): (2, 1) 0.6/0.3/0.3, (1, 2)
    // 0.4/0.8/0.8, (1, 1) 0.5, (2, 2) 0.45.
    void SetFaceScale(int height, int width);
    // Leaf group scale (w/2 / w, w/2 / h, w/2).
    void UpdateLeafScale();

    void SetFaceRestLocalPosition(Engine::Vector3 p) { m_FaceRestLocalPosition = p; }

private:
    const std::string& MergeTweenId() const;
    mutable std::string m_MergeTweenId;

    bool m_PhysicActive = true;
    Engine::Vector3 m_FaceRestLocalPosition{};
};

}  // namespace Tavo::Features::GamePlay
