#pragma once
// The board: `width` columns by `height` rows of grid nodes on which containers
// rest, one per node. Column x counts from the left, row y from the bottom; node
// (x, y) has its centre at startPosition + (x * size.x, y * size.y) and its depth
// equals its row. The board keeps no rules of its own: it maps world points to
// nodes, finds neighbours, tells which nodes are occupied and highlights the column
// under the player's finger. It registers itself in Pool when created.
//
// Sections: construction and disposal, queries, neighbours, column highlight.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace Tavo::Features::GamePlay {

class GridNode;

class Grid : public Engine::Behaviour {
public:
    enum class Direction : int32_t {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        UpLeft = 5,
        UpRight = 6,
        DownLeft = 7,
        DownRight = 8,
    };

    Grid();

    // --- construction and disposal -------------------------------------------
    // Stores the dimensions and makes the nodes (row by row from the bottom, left to
    // right within a row). Nodes of an earlier board are returned to the pool first.
    void InitNodes(int width, int height, Engine::Vector2 size, Engine::Vector2 startPosition);
    void Init(int width, int height, Engine::Vector2 size, Engine::Vector2 startPosition);
    // Deactivates every node of the row (the hidden overflow row).
    void HideRow(int row);
    // Returns every node to the pool, reset.
    void Dispose();
    static Engine::Vector2 GetWorldPosition(int x, int y, Engine::Vector2 size,
                                            Engine::Vector2 startPosition);
    // Nodes are made from GridConfig.prefabGridNode, or GridNodeTemplate() when the
    // configuration names none.

    // --- queries (none rather than failing off the board) -------------------
    GridNode* GetGridNode(int x, int y) const;
    GridNode* GetGridNode(Engine::Vector2 worldPosition) const;
    GridNode* GetGridNode(Engine::Vector3 worldPosition) const {
        return GetGridNode(worldPosition.xy());
    }
    bool IsInBound(Engine::Vector2 worldPosition) const;
    Engine::Vector2Int ConvertWorldPositionToXY(Engine::Vector2 worldPosition) const;
    std::vector<GridNode*> GetAllAboveNode(const GridNode* node) const;
    std::vector<GridNode*> GetRow(int row) const;
    std::vector<GridNode*> GetAllHoldingGridNodes() const;
    bool IsFully() const;
    bool IsFullyCollum(int column) const;
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    Engine::Vector2 GetNodeSize() const { return m_Size; }
    Engine::Vector2 GetSize() const;
    Engine::Vector2 GetCenter() const;
    Engine::Vector2 GetBottomLeft() const;
    Engine::Vector2 GetTopRight() const;

    // --- neighbours ---------------------------------------------------------
    static Engine::Vector2Int GetDirectionVector(Direction direction);
    GridNode* GetNeighborByDirection(const GridNode* node, Engine::Vector2Int vector) const;
    GridNode* GetNeighborByDirection(const GridNode* node, Direction direction) const;
    // Existing neighbours in the order Left, Right, Up, Down.
    std::vector<GridNode*> GetOrthogonalNeighbor(const GridNode* node) const;
    // Always four entries: UpLeft, UpRight, DownLeft, DownRight; null off the board.
    std::vector<GridNode*> GetDiagonalNeighbors(const GridNode* node) const;

    // --- column highlight ---------------------------------------------------
    // Highlights one column (-1: none); repeating the current column does nothing.
    void HighlightCollum(int column);
    void ResetColor();
    int GetCurrentHighLightIndex() const { return m_CurrentHighLightIndex; }

private:
    GridNode* GetGridNodeFromPool();
    void StoreGridNode(GridNode* node);

    std::vector<std::vector<GridNode*>> m_Nodes;  // [x][y]
    int m_Width = 0;
    int m_Height = 0;
    Engine::Vector2 m_Size{};
    Engine::Vector2 m_StartPosition{};
    int m_CurrentHighLightIndex = -1;
    Engine::Prefab m_NodeTemplate;
};

}  // namespace Tavo::Features::GamePlay
