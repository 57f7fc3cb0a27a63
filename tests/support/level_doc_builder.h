#pragma once
// Small level documents for tests, written through the real document records so
// that they go through the real conversion. Containers use the compact notation of
// board/container_notation.h ("RR/BB", "F2:RG/BY", "W1").

#include <string>
#include <vector>

#include "level_data/level_document.h"

namespace TestSupport {

class LevelDocBuilder {
public:
    // A board `width` columns by `height` rows (the hidden top row included), 10
    // moves, no objective, colours Color1..Color3 of weight 1, jellies only.
    LevelDocBuilder(int width, int height);

    LevelDocBuilder& Moves(int moveCount);
    // item_type as the document writes it: "JELLY", "CANDY", "ICED_CONTAINER"...
    LevelDocBuilder& Objective(const std::string& itemType, int amount);
    LevelDocBuilder& Colours(const std::vector<std::string>& pool,
                             const std::vector<float>& weights = {});
    LevelDocBuilder& ItemWeights(float jelly, float candy);
    // A start container on node (x, y).
    LevelDocBuilder& Cell(int x, int y, const std::string& notation);
    LevelDocBuilder& Spawn(const std::string& notation);

    std::string Json() const;

private:
    Tavo::Features::GamePlay::OriginalLevelData m_Doc;
};

}  // namespace TestSupport
