#pragma once
// Runtime records of a level: the blocks of one container (LevelItemData), the
// content of one container (LevelItemContainer) and one goal (LevelObjective).
// Random content for generated containers is made by the spawn code of the board.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/json_record.h"
#include "engine/math.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

using Common::BlockContainerType;
using Common::ItemType;
using Common::JellyType;

// The corner of a container where a block object sits (the container's
// BlockPosition).
enum class BlockPosition : std::int32_t {
    BottomLeft = 0,
    BottomRight = 1,
    TopLeft = 2,
    TopRight = 3
};

class LevelItemData {
public:
    ItemType itemType = ItemType::Jelly;
    JellyType jellyType = JellyType::Default;
    std::int32_t itemLevel = 0;
    std::vector<Engine::Vector2Int> occupiedCellPoints;  // quarters covered, in file order

    // The block's corner: the first of (0,0), (1,0), (0,1), (1,1) that it covers;
    // BottomLeft when it covers none.
    BlockPosition GetPosition() const;

    // The container's slots for the covered quarters, in list order. `slots` is the
    // container's two-by-two slot array indexed [x][y] (slot objects, pointers or
    // owning pointers); the result holds plain pointers. Quarters outside the
    // two-by-two square name no slot and are left out.
    template <class SlotArray>
    auto GetSlots(SlotArray& slots) const;
    // The same slots appended to `out` (a vector of plain pointers the caller keeps,
    // so containers reloaded every cascade step allocate nothing).
    template <class SlotArray, class Out>
    void AppendSlots(SlotArray& slots, Out& out) const;

    bool operator==(const LevelItemData&) const = default;

    static void DescribeJson(Engine::Json::Shape<LevelItemData>& s) {
        s.Field("itemType", &LevelItemData::itemType)
            .Field("jellyType", &LevelItemData::jellyType)
            .Field("itemLevel", &LevelItemData::itemLevel)
            .Field("occupiedCellPoints", &LevelItemData::occupiedCellPoints);
    }
};

class LevelItemContainer {
public:
    std::int32_t index = 0;  // board node of a start container; 0 for others
    std::int32_t frozenLevel = 0;
    std::int32_t woodenLevel = 0;
    std::vector<LevelItemData> levelItemDataCollection;

    // Wooden when woodenLevel > 0, else Frozen when frozenLevel > 0, else Normal.
    BlockContainerType GetBlockContainerType() const;

    bool operator==(const LevelItemContainer&) const = default;

    static void DescribeJson(Engine::Json::Shape<LevelItemContainer>& s) {
        s.Field("index", &LevelItemContainer::index)
            .Field("frozenLevel", &LevelItemContainer::frozenLevel)
            .Field("woodenLevel", &LevelItemContainer::woodenLevel)
            .Field("levelItemDataCollection", &LevelItemContainer::levelItemDataCollection);
    }
};

// One goal of the running level; `amount` counts down to 0 during play.
class LevelObjective {
public:
    ItemType itemType = ItemType::Jelly;
    std::int32_t amount = 0;
    // Default: jellies of every colour; Rainbow: the rainbow objective (also any
    // colour); a colour: jellies of that colour only.
    JellyType jellyType = JellyType::Default;

    LevelObjective() = default;
    LevelObjective(ItemType type, std::int32_t count, JellyType colour = JellyType::Default)
        : itemType(type), amount(count), jellyType(colour) {}

    bool operator==(const LevelObjective&) const = default;

    static void DescribeJson(Engine::Json::Shape<LevelObjective>& s) {
        s.Field("itemType", &LevelObjective::itemType)
            .Field("amount", &LevelObjective::amount)
            .Field("jellyType", &LevelObjective::jellyType);
    }
};

// ---- template definitions --------------------------------------------------------

namespace detail {
// A plain pointer to a slot held as an object, a pointer or an owning pointer.
template <class Element>
auto SlotAddress(Element& e) {
    if constexpr (std::is_pointer_v<std::remove_cv_t<Element>>)
        return e;
    else if constexpr (requires { e.get(); })
        return e.get();
    else
        return &e;
}
}  // namespace detail

template <class SlotArray, class Out>
void LevelItemData::AppendSlots(SlotArray& slots, Out& out) const {
    for (const auto& p : occupiedCellPoints) {
        if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) continue;
        out.push_back(detail::SlotAddress(slots[p.x][p.y]));
    }
}

template <class SlotArray>
auto LevelItemData::GetSlots(SlotArray& slots) const {
    using Pointer = decltype(detail::SlotAddress(slots[0][0]));
    std::vector<Pointer> result;
    result.reserve(occupiedCellPoints.size());
    AppendSlots(slots, result);
    return result;
}

}  // namespace Tavo::Features::GamePlay
