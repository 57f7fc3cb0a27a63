/*
 * Keeps a block and the slots it covers pointing at each other, and derives the block's size and
 * depth from those slots. Slots are given first; UpdateScale or PlayResolveAnimation then turns
 * the new size into scale, at once or by tween. Giving slots changes nothing on screen by itself.
 */
#include "board/base_block.h"

#include <string>

#include "board/block_slot.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo::Features::GamePlay {

void BaseBlock::UpdateScale() {
    transform()->SetLocalScale(
        {static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), 1});
}

float BaseBlock::PlayResolveAnimation() {
    const std::string& id = ResolveTweenId();
    // A resolve tween still running is stopped first, so two tweens never pull the scale towards
    // different sizes.
    Engine::DOTween::Kill(id);
    Engine::DOScale(transform(),
                    {static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), 1.0f},
                    kResolveAnimationTime)
        .SetEase(Engine::Ease::OutBack)
        .SetId(id);
    return kResolveAnimationTime;
}

// Slots of the former list are not released here; Dispose has to run before if they should be.
void BaseBlock::SetOccupiedSlots(std::span<BlockSlot* const> slots) {
    m_OccupiedSlots.assign(slots.begin(), slots.end());
    for (BlockSlot* s : m_OccupiedSlots)
        if (s) s->block = this;
}

void BaseBlock::AddOccupiedSlots(std::span<BlockSlot* const> slots) {
    m_OccupiedSlots.insert(m_OccupiedSlots.end(), slots.begin(), slots.end());
    for (BlockSlot* s : m_OccupiedSlots)
        if (s) s->block = this;
}

void BaseBlock::AddOccupiedSlot(BlockSlot* slot) {
    AddOccupiedSlots(std::span<BlockSlot* const>(&slot, 1));
}

void BaseBlock::Dispose() {
    // A slot that another block has taken over meanwhile is left alone.
    for (BlockSlot* s : m_OccupiedSlots)
        if (s && s->block == this) s->Reset();
}

// Two covered quarters in one row make the width 2. Slots (0,0) and (0,1) give width 1 and height
// 2; three quarters give 2 by 2.
int BaseBlock::GetWidth() const {
    int bottom = 0, top = 0;
    for (const BlockSlot* s : m_OccupiedSlots) {
        if (!s) continue;
        (s->y == 0 ? bottom : top) += 1;
    }
    return (bottom >= 2 || top >= 2) ? 2 : 1;
}

int BaseBlock::GetHeight() const {
    int left = 0, right = 0;
    for (const BlockSlot* s : m_OccupiedSlots) {
        if (!s) continue;
        (s->x == 0 ? left : right) += 1;
    }
    return (left >= 2 || right >= 2) ? 2 : 1;
}

void BaseBlock::ReCalculateLocalPosition() {
    int topQuarters = 0;
    for (const BlockSlot* s : m_OccupiedSlots)
        if (s) topQuarters += s->y;
    Engine::Vector3 p = transform()->localPosition();
    // A block over both top quarters gets z 0.6, one over the bottom row 0.
    p.z = 0.3f * static_cast<float>(topQuarters);
    transform()->SetLocalPosition(p);
}

BaseBlockContainer* BaseBlock::GetBlockContainer() const {
    if (m_OccupiedSlots.empty() || !m_OccupiedSlots.front()) return nullptr;
    return m_OccupiedSlots.front()->blockContainer;
}

Engine::Vector3 BaseBlock::GetBodyWorldPosition() const {
    return body ? body->transform()->position() : transform()->position();
}

void BaseBlock::ResetBlock() {
    // Stopped before the scale is restored, or the tween would go on changing it.
    Engine::DOTween::Kill(ResolveTweenId());
    m_OccupiedSlots.clear();
    transform()->SetLocalPosition(m_RestLocalPosition);
    transform()->SetLocalScale(Engine::Vector3::one());
}

const std::string& BaseBlock::ResolveTweenId() const {
    return Engine::InstanceTweenId(m_ResolveTweenId, "animREslove", GetInstanceID());
}

}  // namespace Tavo::Features::GamePlay
