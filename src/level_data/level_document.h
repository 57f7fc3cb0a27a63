#pragma once
// The level document as the level editor writes it: one JSON object per level,
// keys named exactly as the members below, in this order. Play reads only part of
// it (see NormalLevelData::LoadDataFromString); the rest is carried for the editor.

#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/ordered_map.h"

namespace Tavo::Features::GamePlay {

struct GridSize {
    int x = 0;  // columns
    int y = 0;  // rows, the hidden top row included
    static void DescribeJson(Engine::Json::Shape<GridSize>& s) {
        s.Field("x", &GridSize::x).Field("y", &GridSize::y);
    }
};

struct ItemIdentifier {
    std::string item_type;
    std::string item_color;
    int item_level = 0;
    static void DescribeJson(Engine::Json::Shape<ItemIdentifier>& s) {
        s.Field("item_type", &ItemIdentifier::item_type)
            .Field("item_color", &ItemIdentifier::item_color)
            .Field("item_level", &ItemIdentifier::item_level);
    }
};

// Names an item that sits inside another item, when `item_identifier` is absent.
struct ContainableItemIdentifier {
    std::string base_item_type;
    std::string item_type;
    std::string item_color;
    int item_level = 0;
    static void DescribeJson(Engine::Json::Shape<ContainableItemIdentifier>& s) {
        s.Field("base_item_type", &ContainableItemIdentifier::base_item_type)
            .Field("item_type", &ContainableItemIdentifier::item_type)
            .Field("item_color", &ContainableItemIdentifier::item_color)
            .Field("item_level", &ContainableItemIdentifier::item_level);
    }
};

// A quarter of a container: x 0 left, 1 right; y 0 bottom, 1 top.
struct CellPoint {
    int x = 0;
    int y = 0;
    static void DescribeJson(Engine::Json::Shape<CellPoint>& s) {
        s.Field("x", &CellPoint::x).Field("y", &CellPoint::y);
    }
};

struct Objective {
    GamePlay::ItemIdentifier ItemIdentifier;
    int Amount = 0;
    static void DescribeJson(Engine::Json::Shape<Objective>& s) {
        s.Field("ItemIdentifier", &Objective::ItemIdentifier).Field("Amount", &Objective::Amount);
    }
};

// What an item plays as: its type and colour.
struct ItemKind {
    std::string type;
    std::string colour;
};

struct ItemData {
    std::optional<ItemIdentifier> item_identifier;
    std::vector<CellPoint> occupied_cell_points;
    std::optional<ContainableItemIdentifier> containable_item_identifier;
    std::vector<ItemData> contained_item_data_collection;  // the blocks inside an iced container
    static void DescribeJson(Engine::Json::Shape<ItemData>& s) {
        s.Field("item_identifier", &ItemData::item_identifier)
            .Field("occupied_cell_points", &ItemData::occupied_cell_points)
            .Field("containable_item_identifier", &ItemData::containable_item_identifier)
            .Field("contained_item_data_collection", &ItemData::contained_item_data_collection);
    }
    // Read from `item_identifier`, else from `containable_item_identifier`; nullopt
    // when the item carries neither.
    std::optional<ItemKind> Kind() const {
        if (item_identifier)
            return ItemKind{item_identifier->item_type, item_identifier->item_color};
        if (containable_item_identifier)
            return ItemKind{containable_item_identifier->base_item_type,
                            containable_item_identifier->item_color};
        return std::nullopt;
    }
};

struct ItemContainerData {
    std::vector<ItemData> ItemDataCollection;
    static void DescribeJson(Engine::Json::Shape<ItemContainerData>& s) {
        s.Field("ItemDataCollection", &ItemContainerData::ItemDataCollection);
    }
};

// A container resting on the board at the start. `Index` = row * width + column,
// rows counted from the bottom.
struct CellContainerData {
    int Index = 0;
    GamePlay::ItemContainerData ItemContainerData;
    static void DescribeJson(Engine::Json::Shape<CellContainerData>& s) {
        s.Field("Index", &CellContainerData::Index)
            .Field("ItemContainerData", &CellContainerData::ItemContainerData);
    }
};

// The document root.
struct OriginalLevelData {
    int editor_version = 0;
    int move_count = 0;
    int min_move_count = 0;
    int max_move_count = 0;
    std::vector<Objective> objectives;
    Engine::OrderedMap<std::string, float> item_type_probabilities;
    std::vector<std::string> jelly_color_pool;
    // Only the inner table under "0" is read: the weights of the pool's colours,
    // paired with the pool by position.
    Engine::OrderedMap<std::string, Engine::OrderedMap<std::string, float>>
        jelly_color_count_probabilities;
    GridSize grid_size;
    std::vector<CellContainerData> cell_container_data_collection;
    std::vector<ItemContainerData> predefined_spawn_item_container_data_collection;
    int revision = 0;

    static void DescribeJson(Engine::Json::Shape<OriginalLevelData>& s) {
        using D = OriginalLevelData;
        s.Field("editor_version", &D::editor_version)
            .Field("move_count", &D::move_count)
            .Field("min_move_count", &D::min_move_count)
            .Field("max_move_count", &D::max_move_count)
            .Field("objectives", &D::objectives)
            .Field("item_type_probabilities", &D::item_type_probabilities)
            .Field("jelly_color_pool", &D::jelly_color_pool)
            .Field("jelly_color_count_probabilities", &D::jelly_color_count_probabilities)
            .Field("grid_size", &D::grid_size)
            .Field("cell_container_data_collection", &D::cell_container_data_collection)
            .Field("predefined_spawn_item_container_data_collection",
                   &D::predefined_spawn_item_container_data_collection)
            .Field("revision", &D::revision);
    }
};

}  // namespace Tavo::Features::GamePlay
