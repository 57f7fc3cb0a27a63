/*
 * Turns document containers, items and objective names into the runtime records that play uses.
 * Both container conversions share Convert, which classifies a container by its first item, then
 * takes a level from that item, gathers blocks through GetLevelItemData, or both. No state is kept
 * between calls, and a rejected entry comes back as nullopt or is left out of the list, so the
 * caller can carry on with the next one.
 */
#include "level_data/level_data_adapter.h"

#include "engine/log.h"
#include "level_data/document_vocabulary.h"

namespace Tavo::Features::GamePlay {

namespace {

enum class Kind { Iced, Wooden, Other };

Kind FirstItemKind(const ItemContainerData& container) {
    if (container.ItemDataCollection.empty()) return Kind::Other;
    const auto& first = container.ItemDataCollection.front();
    // Only item_identifier can mark a container as iced or wooden; an item named solely by
    // containable_item_identifier is treated as ordinary content.
    if (!first.item_identifier) return Kind::Other;
    const auto type = ParseDocumentItemType(first.item_identifier->item_type);
    if (type == DocumentItemType::IcedContainer) return Kind::Iced;
    if (type == DocumentItemType::WoodenBox) return Kind::Wooden;
    return Kind::Other;
}

// Call only after FirstItemKind gave Iced or Wooden: that result proves the list is not empty and
// item_identifier is set, neither of which is tested here.
int FirstItemLevel(const ItemContainerData& container) {
    return container.ItemDataCollection.front().item_identifier->item_level;
}

// The shared part of both conversions; `isStartCell` picks the start-cell rules.
std::optional<LevelItemContainer> Convert(const ItemContainerData& data, bool isStartCell) {
    LevelItemContainer result;
    switch (FirstItemKind(data)) {
        case Kind::Iced:
            result.frozenLevel = FirstItemLevel(data);
            // The blocks come from inside the first item; later items of an iced container are not
            // read.
            result.levelItemDataCollection = LevelDataAdapter::GetLevelItemData(
                data.ItemDataCollection.front().contained_item_data_collection);
            if (!isStartCell && result.levelItemDataCollection.empty()) return std::nullopt;
            return result;
        case Kind::Wooden:
            result.woodenLevel = isStartCell ? FirstItemLevel(data) : 1;
            return result;
        case Kind::Other:
            result.levelItemDataCollection =
                LevelDataAdapter::GetLevelItemData(data.ItemDataCollection);
            if (result.levelItemDataCollection.empty()) return std::nullopt;
            return result;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LevelItemContainer> LevelDataAdapter::ConvertLevelItemContainer(
    const CellContainerData& cell) {
    auto result = Convert(cell.ItemContainerData, /*isStartCell=*/true);
    // Convert sees no cell, so the node index is added here; spawned containers keep index 0.
    if (result) result->index = cell.Index;
    return result;
}

std::optional<LevelItemContainer> LevelDataAdapter::ConvertLevelItemContainer(
    const ItemContainerData& container) {
    return Convert(container, /*isStartCell=*/false);
}

std::vector<LevelItemData> LevelDataAdapter::GetLevelItemData(const std::vector<ItemData>& items) {
    std::vector<LevelItemData> result;
    for (const auto& item : items) {
        const auto [type, colour] = item.Kind().value_or(ItemKind{});

        LevelItemData data;
        const auto kind = ParseDocumentItemType(type);
        if (kind == DocumentItemType::Candy) {
            data.itemType = ItemType::Candy;
            data.jellyType = JellyType::Default;
        } else if (kind == DocumentItemType::Jelly) {
            data.itemType = ItemType::Jelly;
            // A colour that fails to parse is logged, but the block stays, with jellyType left at
            // Default.
            if (auto parsed = Common::ParseJellyType(colour))
                data.jellyType = *parsed;
            else
                Engine::Debug::LogError("parse enum failed!");
        } else if (kind == DocumentItemType::Tnt || kind == DocumentItemType::WoodenBox) {
            continue;
        } else {
            // Iced containers end up here too, since they are handled only as the first item of a
            // container.
            Engine::Debug::LogError("Can not parse item type: " + type);
            continue;
        }
        data.occupiedCellPoints.reserve(item.occupied_cell_points.size());
        for (const auto& p : item.occupied_cell_points)
            data.occupiedCellPoints.emplace_back(p.x, p.y);
        // itemLevel is not filled from the document and stays 0 for each block.
        result.push_back(std::move(data));
    }
    return result;
}

std::optional<ItemType> LevelDataAdapter::ParseObjectiveType(const std::string& itemType) {
    // Two lookups must succeed, the name and then its objective kind; failing either reaches the
    // same error line.
    if (auto type = ParseDocumentItemType(itemType))
        if (auto objective = ObjectiveItemType(*type)) return objective;
    Engine::Debug::LogError("Can not parse level objective type: " + itemType);
    return std::nullopt;
}

}  // namespace Tavo::Features::GamePlay
