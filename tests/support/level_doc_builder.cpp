/*
 * Fills one document record through chained calls and serialises it in Json. Colours, ItemWeights
 * and Moves replace what was set before, the constructor's defaults included, while Objective,
 * Cell and Spawn append in call order. Container notation is parsed during the call, so a bad
 * string throws there and not when the level loads.
 */
#include "support/level_doc_builder.h"

#include <stdexcept>

#include "engine/json_record.h"
#include "headless/container_notation.h"

namespace TestSupport {

using namespace Tavo::Features::GamePlay;

namespace {
ItemContainerData Parse(const std::string& notation) {
    std::string error;
    auto data = ParseContainerNotation(notation, &error);
    if (!data) throw std::invalid_argument(error);
    return *data;
}
}  // namespace

LevelDocBuilder::LevelDocBuilder(int width, int height) {
    m_Doc.grid_size = {width, height};
    m_Doc.move_count = 10;
    Colours({"Color1", "Color2", "Color3"});
    ItemWeights(1.0f, 0.0f);
}

LevelDocBuilder& LevelDocBuilder::Moves(int moveCount) {
    m_Doc.move_count = moveCount;
    return *this;
}

LevelDocBuilder& LevelDocBuilder::Objective(const std::string& itemType, int amount) {
    // The full name is needed because inside this class Objective means the method.
    Tavo::Features::GamePlay::Objective o;
    o.ItemIdentifier.item_type = itemType;
    o.Amount = amount;
    m_Doc.objectives.push_back(o);
    return *this;
}

LevelDocBuilder& LevelDocBuilder::Colours(const std::vector<std::string>& pool,
                                          const std::vector<float>& weights) {
    m_Doc.jelly_color_pool = pool;
    Engine::OrderedMap<std::string, float> inner;
    // Weights are keyed by the colour's index as text, and missing ones count as 1: three colours
    // with weights {2} give "0": 2, "1": 1, "2": 1. Surplus weights are ignored.
    for (size_t i = 0; i < pool.size(); ++i)
        inner.Set(std::to_string(i), i < weights.size() ? weights[i] : 1.0f);
    m_Doc.jelly_color_count_probabilities.Clear();
    m_Doc.jelly_color_count_probabilities.Set("0", inner);
    return *this;
}

LevelDocBuilder& LevelDocBuilder::ItemWeights(float jelly, float candy) {
    m_Doc.item_type_probabilities.Clear();
    m_Doc.item_type_probabilities.Set("JELLY", jelly);
    m_Doc.item_type_probabilities.Set("CANDY", candy);
    return *this;
}

LevelDocBuilder& LevelDocBuilder::Cell(int x, int y, const std::string& notation) {
    CellContainerData cell;
    // Nodes are numbered row by row: on a board 4 wide, (3, 2) is 2 * 4 + 3 = 11. x must stay
    // below the width, since 4 would spill into the next row.
    cell.Index = y * m_Doc.grid_size.x + x;
    cell.ItemContainerData = Parse(notation);
    m_Doc.cell_container_data_collection.push_back(cell);
    return *this;
}

LevelDocBuilder& LevelDocBuilder::Spawn(const std::string& notation) {
    m_Doc.predefined_spawn_item_container_data_collection.push_back(Parse(notation));
    return *this;
}

std::string LevelDocBuilder::Json() const {
    return Engine::Json::ToJson(m_Doc);
}

}  // namespace TestSupport
