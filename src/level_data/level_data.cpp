#include "level_data/level_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level_data/document_vocabulary.h"
#include "level_data/level_data_adapter.h"
#include "level_data/level_document.h"

namespace Tavo::Features::GamePlay {

namespace {

JellyTypeProbabilities PairColoursWithWeights(const OriginalLevelData& doc) {
    std::vector<JellyType> pool;
    for (const auto& text : doc.jelly_color_pool)
        if (auto colour = Common::ParseJellyType(text)) pool.push_back(*colour);

    // The weights are paired with the pool by position; their keys are not read.
    std::vector<float> weights;
    if (const auto* inner = doc.jelly_color_count_probabilities.Find("0"))
        for (const auto& entry : *inner)
            weights.push_back(entry.second);

    JellyTypeProbabilities result;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        float weight = i < weights.size() && weights[i] != 0.0f ? weights[i] : 1.0f;
        // A colour listed twice keeps its first place and weight (such documents
        // are reported by the level check).
        if (!result.Contains(pool[i])) result.Set(pool[i], weight);
    }
    return result;
}

}  // namespace

bool NormalLevelData::LoadDataFromString(std::string_view text) {
    auto tree = Engine::Json::Parse(text);
    if (!tree || !tree->is_object()) return false;
    OriginalLevelData doc;
    Engine::Json::FromTree(*tree, doc);

    const int width = doc.grid_size.x;
    const int height = doc.grid_size.y;
    if (width < 1 || height < 1 || width > kMaxGridSide || height > kMaxGridSide) return false;

    m_GridSize = {width, height};
    m_LevelItemContainerCollection.assign(width,
                                          std::vector<std::optional<LevelItemContainer>>(height));

    m_MoveCount = doc.move_count;
    m_MaxMoveCount = doc.max_move_count;
    m_MinMoveCount = doc.min_move_count;

    m_JellyTypeProbabilities = PairColoursWithWeights(doc);

    m_ItemTypeProbabilities.Clear();
    for (const auto& [key, weight] : doc.item_type_probabilities)
        if (auto type = ParseDocumentItemType(key))
            if (auto kind = WeightItemType(*type)) m_ItemTypeProbabilities.Set(*kind, weight);

    for (const auto& cell : doc.cell_container_data_collection) {
        auto container = LevelDataAdapter::ConvertLevelItemContainer(cell);
        if (!container) continue;
        // Cells off the board are reported by the level check and never placed.
        if (cell.Index < 0 || cell.Index >= width * height) continue;
        m_LevelItemContainerCollection[cell.Index % width][cell.Index / width] =
            std::move(*container);
    }

    m_LevelObjectives.clear();
    for (const auto& objective : doc.objectives) {
        auto type = LevelDataAdapter::ParseObjectiveType(objective.ItemIdentifier.item_type);
        if (!type) continue;
        // A negative amount is met from the start, as the level check warns: it plays
        // as 0, so nothing shows or adds up from a count below zero.
        m_LevelObjectives.emplace_back(*type, std::max(objective.Amount, 0), JellyType::Default);
    }

    m_PredefinedSpawnItemContainerDataCollection.clear();
    for (const auto& spawn : doc.predefined_spawn_item_container_data_collection)
        if (auto container = LevelDataAdapter::ConvertLevelItemContainer(spawn))
            m_PredefinedSpawnItemContainerDataCollection.push_back(std::move(*container));
    return true;
}

Engine::Vector2Int NormalLevelData::ConvertIndexToPosition(std::int32_t index) const {
    if (m_GridSize.x <= 0) return {0, 0};
    return {index % m_GridSize.x, index / m_GridSize.x};
}

const LevelItemContainer* NormalLevelData::GetLevelItemContainerAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_GridSize.x || row >= m_GridSize.y) return nullptr;
    const auto& slot = m_LevelItemContainerCollection[column][row];
    return slot ? &*slot : nullptr;
}

std::int32_t ComputeMoveBudget(int levelNumber, std::int32_t moveCount) {
    if (levelNumber == 1) return 999;
    // Kept in single precision on purpose: the level budgets were tuned with it
    // (the float product of 25 and 1.2f lies just above 30, so 25 gives 31). The
    // volatile store keeps any wider intermediate precision out of the product.
    volatile float product = static_cast<float>(moveCount) * 1.2f;
    const float budget = std::ceil(static_cast<float>(product));
    // 2147483520 is the largest float below 2^31, so the cast stays defined.
    if (!(budget > 0.0f)) return 0;
    if (budget >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(budget);
}

}  // namespace Tavo::Features::GamePlay
