/*
 * Sizes, colours and animates one jelly block. Both scale paths fit the face and the leaf group to
 * the block's height and width before handing over to BaseBlock. The merge animation drives
 * bodyOffset and the transforms through one tween sequence filed under a per-instance id, and
 * ResetBlock stops it by that id before clearing the squash and putting the face back. Renderer,
 * face and leaf group may be null, and the steps that need them are then skipped.
 */
#include "board/jelly_block.h"

#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector2;
using Engine::Vector3;

void JellyBlock::UpdateScale() {
    SetFaceScale(GetHeight(), GetWidth());
    UpdateLeafScale();
    BaseBlock::UpdateScale();
}

float JellyBlock::PlayResolveAnimation() {
    SetFaceScale(GetHeight(), GetWidth());
    UpdateLeafScale();
    return BaseBlock::PlayResolveAnimation();
}

void JellyBlock::ResetBlock() {
    // The kill comes first: a sequence still running would go on writing bodyOffset and the face
    // position after the reset, and its closing callback would hide a block already in use again.
    Engine::DOTween::Kill(MergeTweenId());
    BaseBlock::ResetBlock();
    bodyOffset = {};
    SetActivePhysic(true);
    if (face) face->transform()->SetLocalPosition(m_FaceRestLocalPosition);
}

void JellyBlock::SetType(JellyType colour) {
    type = colour;
    if (groupLeaf) groupLeaf->SetLeafByJellyType(colour);
}

float JellyBlock::PlayMergingAnimation(Vector3 center, float direction, float offsetScale) {
    SetActivePhysic(false);
    const float half = mergingTime / 2.0f;
    // A direction of 0 counts as right. With the default offset of 0.3 and a scale of 1, direction
    // -1 gives -0.3.
    const float sideways = mergingOffset.x * offsetScale * (direction < 0 ? -1.0f : 1.0f);
    const float upwards = mergingOffset.y * offsetScale;

    const std::string& id = MergeTweenId();
    Engine::DOTween::Kill(id);
    auto getOffset = [this] { return bodyOffset; };
    auto setOffset = [this](Vector2 v) { bodyOffset = v; };

    Engine::Sequence sequence = Engine::DOTween::Sequence();
    sequence.SetId(id).SetTarget(gameObject());
    // Squash while lifting towards the viewer.
    sequence.Append(Engine::DOTween::To<Vector2>(getOffset, setOffset, {sideways, upwards}, half)
                        .SetTarget(gameObject())
                        .SetEase(Engine::Ease::OutBack));
    sequence.Join(Engine::DOLocalMoveZ(transform(), -1.0f, half).SetEase(Engine::Ease::OutBack));
    if (face) {
        // The target is relative to where the face is now, so the face must be back at rest before
        // another merge starts.
        Vector3 facePosition =
            face->transform()->localPosition() + Vector3{sideways, upwards - 0.2f, -1.0f};
        sequence.Join(Engine::DOLocalMove(face->transform(), facePosition, half)
                          .SetEase(Engine::Ease::OutBack));
    }
    // Release the squash, shrink and fly to the merge centre.
    sequence.Append(Engine::DOTween::To<Vector2>(getOffset, setOffset, {0.0f, 0.0f}, half)
                        .SetTarget(gameObject())
                        .SetEase(Engine::Ease::InSine));
    // The target scale is fixed here, when the sequence is built: a tenth of the scale at the
    // call.
    sequence.Join(Engine::DOScale(transform(), transform()->localScale() * 0.1f, half)
                      .SetEase(Engine::Ease::InSine));
    sequence.Join(Engine::DOMoveX(transform(), center.x, half).SetEase(Engine::Ease::InSine));
    sequence.Join(Engine::DOMoveY(transform(), center.y, half).SetEase(Engine::Ease::InSine));
    sequence.AppendCallback([this] { gameObject()->SetActive(false); });
    return mergingTime;
}

void JellyBlock::SetActivePhysic(bool active) {
    m_PhysicActive = active;
    if (jellyRenderer) jellyRenderer->SetEnabled(active);
}

void JellyBlock::SetLeafVisible(bool visible) {
    if (groupLeaf) groupLeaf->gameObject()->SetActive(visible);
}

void JellyBlock::SetFaceScale(int height, int width) {
    if (!face) return;
    Vector3 scale{0.5f, 0.5f, 0.5f};
    if (height == 2 && width == 1)
        scale = {0.6f, 0.3f, 0.3f};
    else if (height == 1 && width == 2)
        scale = {0.4f, 0.8f, 0.8f};
    else if (height == 2 && width == 2)
        scale = {0.45f, 0.45f, 0.45f};
    face->transform()->SetLocalScale(scale);
}

void JellyBlock::UpdateLeafScale() {
    if (!groupLeaf) return;
    const float w = static_cast<float>(GetWidth());
    const float h = static_cast<float>(GetHeight());
    // Height and width must not be 0, as both are divisors. Width 2, height 1 gives (0.5, 1, 1);
    // width 1, height 2 gives (0.5, 0.25, 0.5).
    groupLeaf->transform()->SetLocalScale({w / 2.0f / w, w / 2.0f / h, w / 2.0f});
}

const std::string& JellyBlock::MergeTweenId() const {
    return Engine::InstanceTweenId(m_MergeTweenId, "do_offset_", GetInstanceID());
}

}  // namespace Tavo::Features::GamePlay
