#pragma once
// The item type strings of level documents, in one table: what each string is and
// where it may stand. Compared exactly (letter case matters); the conversion, the
// level check and the tools that write documents all read this table.
//   "JELLY"          item, objective (jellies of every colour), item weights
//   "RAINBOW_JELLY"  objective (the same as "JELLY")
//   "CANDY"          item, objective, item weights
//   "ICED_CONTAINER" first item of a container (its level: the frozen level), objective
//   "WOODEN_BOX"     first item of a container, objective
//   "TNT"            item, skipped without a message

#include <optional>
#include <string_view>

#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

enum class DocumentItemType { Jelly, RainbowJelly, Candy, IcedContainer, WoodenBox, Tnt };

// The type a string names, or nullopt for a string the documents do not use.
std::optional<DocumentItemType> ParseDocumentItemType(std::string_view text);
// The string of a type as documents write it.
std::string_view DocumentItemTypeName(DocumentItemType type);

// The objective kind a type counts, or nullopt when it cannot be an objective.
std::optional<Common::ItemType> ObjectiveItemType(DocumentItemType type);
// The kind of generated item a weight key names (Jelly or Candy), or nullopt.
std::optional<Common::ItemType> WeightItemType(DocumentItemType type);
// A type that makes a whole obstacle container when it is a container's first item.
inline bool IsObstacleContainer(DocumentItemType type) {
    return type == DocumentItemType::IcedContainer || type == DocumentItemType::WoodenBox;
}

}  // namespace Tavo::Features::GamePlay
