#pragma once
// The runtime level definition: ILevelData (what the level controller reads) and
// NormalLevelData, filled from one level document by LoadDataFromString.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ordered_map.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

// Start containers per board node, indexed [column][row]; nullopt = empty node.
using LevelItemContainerGrid = std::vector<std::vector<std::optional<LevelItemContainer>>>;
using ItemTypeProbabilities = Engine::OrderedMap<ItemType, float>;
using JellyTypeProbabilities = Engine::OrderedMap<JellyType, float>;

class ILevelData {
public:
    virtual ~ILevelData() = default;
    // Board width (x) and height (y, the hidden top row included).
    virtual Engine::Vector2Int GetGridSize() const = 0;
    // World position of node (0, 0); always the origin.
    virtual Engine::Vector2 GetGridStartPosition() const = 0;
    // The start containers, [column][row].
    virtual const LevelItemContainerGrid& GetLevelItemContainers() const = 0;
    // A start container that is never set; always empty.
    virtual const LevelItemContainer& GetStartBlockHolderData() const = 0;
    // The fixed sequence handed to the player first, in order.
    virtual const std::vector<LevelItemContainer>& GetPredefinedSpawnItemContainerDataCollection()
        const = 0;
    // Item kind weights, in insertion order (the order weighted choice walks).
    virtual const ItemTypeProbabilities& GetItemTypeProbabilities() const = 0;
    // Colour weights, in pool order.
    virtual const JellyTypeProbabilities& GetJellyTypeProbabilities() const = 0;
    // The goals, counting down during play.
    virtual std::vector<LevelObjective>& GetLevelObjectives() = 0;
    virtual const std::vector<LevelObjective>& GetLevelObjectives() const = 0;
    // The catalogue id of the level being played.
    virtual std::int32_t GetLevelID() const = 0;
    virtual void SetLevelID(std::int32_t id) = 0;
};

class NormalLevelData : public ILevelData {
public:
    // Boards larger than this in either direction are not built.
    static constexpr int kMaxGridSide = 64;
    // Move counts, move overrides and objective amounts beyond this are refused by
    // the checks, so that the 1.2 budget factor and override additions stay far from
    // the 32-bit range.
    static constexpr std::int32_t kMaxMoveCount = 100000;
    static constexpr std::int32_t kMaxObjectiveAmount = 100000;

    // Fills the definition from one document. Returns false, leaving the definition
    // unfilled, when the text is empty, "null", malformed or not a document object,
    // or when its grid size cannot make a board (each side 1…kMaxGridSide). Logs
    // the conversion errors of objectives and items and carries on past them.
    bool LoadDataFromString(std::string_view text);

    Engine::Vector2Int GetGridSize() const override { return m_GridSize; }
    Engine::Vector2 GetGridStartPosition() const override { return {0.0f, 0.0f}; }
    const LevelItemContainerGrid& GetLevelItemContainers() const override {
        return m_LevelItemContainerCollection;
    }
    const LevelItemContainer& GetStartBlockHolderData() const override {
        return m_StartLevelItemCollection;
    }
    const std::vector<LevelItemContainer>& GetPredefinedSpawnItemContainerDataCollection()
        const override {
        return m_PredefinedSpawnItemContainerDataCollection;
    }
    const ItemTypeProbabilities& GetItemTypeProbabilities() const override {
        return m_ItemTypeProbabilities;
    }
    const JellyTypeProbabilities& GetJellyTypeProbabilities() const override {
        return m_JellyTypeProbabilities;
    }
    std::vector<LevelObjective>& GetLevelObjectives() override { return m_LevelObjectives; }
    const std::vector<LevelObjective>& GetLevelObjectives() const override {
        return m_LevelObjectives;
    }
    std::int32_t GetLevelID() const override { return m_LevelID; }
    void SetLevelID(std::int32_t id) override { m_LevelID = id; }

    std::int32_t GetMoveCount() const { return m_MoveCount; }
    void SetMoveCount(std::int32_t count) { m_MoveCount = count; }
    std::int32_t GetMaxMoveCount() const { return m_MaxMoveCount; }
    std::int32_t GetMinMoveCount() const { return m_MinMoveCount; }
    void SetLevelObjectives(std::vector<LevelObjective> objectives) {
        m_LevelObjectives = std::move(objectives);
    }
    // (index modulo width, index divided by width).
    Engine::Vector2Int ConvertIndexToPosition(std::int32_t index) const;

    // The start container at (column, row), or nullptr for an empty node or a
    // position off the board.
    const LevelItemContainer* GetLevelItemContainerAt(int column, int row) const;

private:
    LevelItemContainerGrid m_LevelItemContainerCollection;
    LevelItemContainer m_StartLevelItemCollection;
    std::vector<LevelItemContainer> m_PredefinedSpawnItemContainerDataCollection;
    std::int32_t m_MoveCount = 0;
    std::int32_t m_MaxMoveCount = 0;
    std::int32_t m_MinMoveCount = 0;
    ItemTypeProbabilities m_ItemTypeProbabilities;
    JellyTypeProbabilities m_JellyTypeProbabilities;
    Engine::Vector2Int m_GridSize;
    std::vector<LevelObjective> m_LevelObjectives;
    std::int32_t m_LevelID = 0;
};

// The move budget of a level: 999 on level 1, otherwise move_count × 1.2 computed
// in single precision and rounded up (25 gives 31, not 30). Never outside 0…INT32_MAX,
// whatever the document says.
std::int32_t ComputeMoveBudget(int levelNumber, std::int32_t moveCount);

}  // namespace Tavo::Features::GamePlay
