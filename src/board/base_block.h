#pragma once
// A block covers one, two or four quarters (slots) of its container and is drawn
// at scale (width, height, 1), growing away from its own corner of the container.
// Block objects are made once with their container (one jelly and one candy per
// corner) and are shown, hidden and given slots as contents are loaded.
//
// Object tree of a block (see BlockContainerTemplates): the block root sits at its
// corner of the container and carries the scale; its child "body" is the drawing,
// offset a quarter towards the container's centre so that the scale grows the
// drawing across the container.

#include <span>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "level_data/common_types.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class BlockSlot;
class BaseBlockContainer;

class BaseBlock : public Engine::Behaviour {
public:
    static constexpr float kResolveAnimationTime = 0.2f;

    // The drawing object; its world position is the block's visible centre.
    Engine::GameObject* body = nullptr;

    // Contract: takes the scale (width, height, 1) at once, without animation.
    virtual void UpdateScale();
    // Contract: animates the scale to (width, height, 1); returns the seconds it takes.
    virtual float PlayResolveAnimation();
    // Contract: the block kind (Jelly or Candy); constant for a block object.
    virtual ItemType GetItemType() const = 0;

    // The slot list becomes `slots`, and every slot in it points to this block.
    void SetOccupiedSlots(std::span<BlockSlot* const> slots);
    void AddOccupiedSlots(std::span<BlockSlot* const> slots);
    void AddOccupiedSlot(BlockSlot* slot);
    const std::vector<BlockSlot*>& GetOccupiedSlots() const { return m_OccupiedSlots; }
    // Frees every slot the block covers; the block keeps its own slot list.
    void Dispose();

    int GetWidth() const;
    int GetHeight() const;
    // Depth inside the container: 0.3 per covered top-row quarter.
    void ReCalculateLocalPosition();
    // The container of the first covered slot, or null.
    BaseBlockContainer* GetBlockContainer() const;
    // World position of the drawing (the block's centre as the player sees it).
    Engine::Vector3 GetBodyWorldPosition() const;

    // Back to a bare block object for reuse: no slots, animations stopped, corner
    // position and unit scale restored. The container calls it when it resets.
    virtual void ResetBlock();

    // Remembers where the block object rests inside its container (set by the
    // template; ResetBlock returns it there).
    void SetRestLocalPosition(Engine::Vector3 p) { m_RestLocalPosition = p; }
    Engine::Vector3 GetRestLocalPosition() const { return m_RestLocalPosition; }

protected:
    const std::string& ResolveTweenId() const;

    std::vector<BlockSlot*> m_OccupiedSlots;
    Engine::Vector3 m_RestLocalPosition{};

private:
    mutable std::string m_ResolveTweenId;
};

}  // namespace Tavo::Features::GamePlay
