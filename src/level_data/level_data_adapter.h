#pragma once
// The conversion steps from document records to runtime records.

#include <optional>
#include <vector>

#include "level_data/level_document.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class LevelDataAdapter {
public:
    // A start container. An iced container stays even without blocks; a wooden box
    // keeps its item_level; a normal cell without blocks yields nothing.
    static std::optional<LevelItemContainer> ConvertLevelItemContainer(
        const CellContainerData& cell);
    // A predefined spawn: as above, except that a wooden box always has level 1 and
    // an iced container without blocks yields nothing.
    static std::optional<LevelItemContainer> ConvertLevelItemContainer(
        const ItemContainerData& container);
    // Jellies and candies, in order; TNT and wooden boxes are skipped silently,
    // unknown kinds with an error line.
    static std::vector<LevelItemData> GetLevelItemData(const std::vector<ItemData>& items);

    // The objective kind for an objective's item_type, or nullopt (logged) for an
    // unknown one.
    static std::optional<ItemType> ParseObjectiveType(const std::string& itemType);
};

}  // namespace Tavo::Features::GamePlay
