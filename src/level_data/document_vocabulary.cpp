/*
 * Translates between the type strings of level documents and their enumeration through one table,
 * then maps each type to the objective or generated item it may stand for. Matching is exact, and
 * a type without a role in a place gives nullopt.
 */
#include "level_data/document_vocabulary.h"

#include <array>
#include <utility>

namespace Tavo::Features::GamePlay {

namespace {
// The size must equal the number of rows: a spare row would hold an empty name with the value
// Jelly, and empty text would then parse as a jelly.
constexpr std::array<std::pair<std::string_view, DocumentItemType>, 6> kTypes = {{
    {"JELLY", DocumentItemType::Jelly},
    {"RAINBOW_JELLY", DocumentItemType::RainbowJelly},
    {"CANDY", DocumentItemType::Candy},
    {"ICED_CONTAINER", DocumentItemType::IcedContainer},
    {"WOODEN_BOX", DocumentItemType::WoodenBox},
    {"TNT", DocumentItemType::Tnt},
}};
}  // namespace

std::optional<DocumentItemType> ParseDocumentItemType(std::string_view text) {
    for (const auto& [name, type] : kTypes)
        if (name == text) return type;
    return std::nullopt;
}

std::string_view DocumentItemTypeName(DocumentItemType type) {
    for (const auto& [name, entry] : kTypes)
        if (entry == type) return name;
    return {};
}

std::optional<Common::ItemType> ObjectiveItemType(DocumentItemType type) {
    switch (type) {
        case DocumentItemType::Jelly:
        case DocumentItemType::RainbowJelly:
            return Common::ItemType::Jelly;
        case DocumentItemType::Candy:
            return Common::ItemType::Candy;
        case DocumentItemType::IcedContainer:
            return Common::ItemType::Frozen;
        case DocumentItemType::WoodenBox:
            return Common::ItemType::WOODEN;
        case DocumentItemType::Tnt:
            return std::nullopt;
    }
    return std::nullopt;
}

// Narrower than the objective mapping: "RAINBOW_JELLY" counts as Jelly there but is no weight key.
std::optional<Common::ItemType> WeightItemType(DocumentItemType type) {
    if (type == DocumentItemType::Jelly) return Common::ItemType::Jelly;
    if (type == DocumentItemType::Candy) return Common::ItemType::Candy;
    return std::nullopt;
}

}  // namespace Tavo::Features::GamePlay
