/*
 * Builds the board from pooled nodes and answers position, occupancy and neighbour questions about
 * it. InitNodes stores the geometry and fills a column-first table; the lookups then turn a world
 * point into a column and row and read that table. Occupancy is read from a node's g, which this
 * code does not fill but clears through Reset when nodes go back to the pool. The highlight lives
 * both as a column index here and as a state on the nodes, so the two must change together.
 */
#include "board/grid.h"

#include <string>

#include "board/grid_node.h"
#include "board/grid_node_template.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector2;
using Engine::Vector2Int;

Grid::Grid() : m_NodeTemplate(GridNodeTemplate()) {
    Tavo::Pool::Set<Grid>(this);
}

// --- construction and disposal ----------------------------------------------

void Grid::InitNodes(int width, int height, Vector2 size, Vector2 startPosition) {
    // Old nodes go back to the pool before the table is replaced, since the table holds the
    // pointers needed to return them.
    Dispose();
    // A negative dimension becomes 0 and gives an empty board instead of a huge size in assign.
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    m_Size = size;
    m_StartPosition = startPosition;
    m_CurrentHighLightIndex = -1;
    m_Nodes.assign(m_Width, std::vector<GridNode*>(m_Height, nullptr));
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            GridNode* node = GetGridNodeFromPool();
            node->transform()->SetParent(transform(), false);
            node->gameObject()->SetName("grid_node" + std::to_string(x) + "_" + std::to_string(y));
            // Set after spawning, because a node's OnSpawned resets its coordinates and size.
            node->x = x;
            node->y = y;
            node->size = size;
            Vector2 p = GetWorldPosition(x, y, size, startPosition);
            node->SetPosition({p.x, p.y, 0.0f});
            m_Nodes[x][y] = node;
        }
    }
}

void Grid::Init(int width, int height, Vector2 size, Vector2 startPosition) {
    InitNodes(width, height, size, startPosition);
}

// The row's nodes stay in the table, so lookups and the fullness tests still count them.
void Grid::HideRow(int row) {
    for (GridNode* node : GetRow(row))
        node->gameObject()->SetActive(false);
}

// Width, height and cell size keep their values, so GetSize still answers as before while node
// lookups give null.
void Grid::Dispose() {
    for (auto& column : m_Nodes)
        for (GridNode* node : column)
            if (node) StoreGridNode(node);
    m_Nodes.clear();
    m_CurrentHighLightIndex = -1;
}

Vector2 Grid::GetWorldPosition(int x, int y, Vector2 size, Vector2 startPosition) {
    return {startPosition.x + x * size.x, startPosition.y + y * size.y};
}

// Each link of the config chain may be null, and then the member template stays in use.
GridNode* Grid::GetGridNodeFromPool() {
    const Engine::Prefab* prefab = &m_NodeTemplate;
    const Tavo::GameConfig* config = Tavo::Pool::Get<Tavo::GameConfig>();
    if (config && config->gridConfig && config->gridConfig->prefabGridNode)
        prefab = config->gridConfig->prefabGridNode;
    Engine::GameObject* object = Engine::ObjectPool::Spawn(*prefab, transform());
    GridNode* node = object->GetComponent<GridNode>();
    // A template without the behaviour is a broken asset; keep the board usable.
    if (!node) node = object->AddComponent<GridNode>();
    return node;
}

// Reset comes first so that a parked node keeps no pointer to a container; the container itself is
// not touched here.
void Grid::StoreGridNode(GridNode* node) {
    node->Reset();
    Engine::ObjectPool::Recycle(node->gameObject());
}

// --- queries ------------------------------------------------------------------

GridNode* Grid::GetGridNode(int x, int y) const {
    // Checked against the table and not m_Width, which can stay above 0 after Dispose.
    if (x < 0 || y < 0 || x >= static_cast<int>(m_Nodes.size())) return nullptr;
    const auto& column = m_Nodes[x];
    if (y >= static_cast<int>(column.size())) return nullptr;
    return column[y];
}

GridNode* Grid::GetGridNode(Vector2 worldPosition) const {
    // This test must come before the conversion: it rejects points that truncation would pull onto
    // the board, and a zero cell size, which would otherwise be a divisor, fails it too.
    if (!IsInBound(worldPosition)) return nullptr;
    Vector2Int xy = ConvertWorldPositionToXY(worldPosition);
    if (xy.x < 0 || xy.x >= m_Width || xy.y < 0 || xy.y >= m_Height) return nullptr;
    return GetGridNode(xy.x, xy.y);
}

// Positions name cell centres, so the point is shifted by half a cell. With start 0, size 1 and
// width 6, x passes between -0.5 and 5.5, both edges excluded.
bool Grid::IsInBound(Vector2 worldPosition) const {
    float px = worldPosition.x + m_Size.x / 2.0f;
    float py = worldPosition.y + m_Size.y / 2.0f;
    return m_StartPosition.x < px && px < m_StartPosition.x + m_Size.x * m_Width &&
           m_StartPosition.y < py && py < m_StartPosition.y + m_Size.y * m_Height;
}

// With start 0 and size 1, x = 2.6 gives 3.1 and so column 3, but x = -0.7 gives -0.2 and so
// column 0; the result alone does not prove that the point is on the board.
Vector2Int Grid::ConvertWorldPositionToXY(Vector2 worldPosition) const {
    // static_cast truncates toward zero, as the lookup requires.
    int ix = static_cast<int>((worldPosition.x - m_StartPosition.x + m_Size.x / 2.0f) / m_Size.x);
    int iy = static_cast<int>((worldPosition.y - m_StartPosition.y + m_Size.y / 2.0f) / m_Size.y);
    return {ix, iy};
}

// Ordered from the row just above the node up to the top, without the node itself.
std::vector<GridNode*> Grid::GetAllAboveNode(const GridNode* node) const {
    std::vector<GridNode*> out;
    if (!node) return out;
    for (int y = node->y + 1; y < m_Height; ++y)
        if (GridNode* above = GetGridNode(node->x, y)) out.push_back(above);
    return out;
}

std::vector<GridNode*> Grid::GetRow(int row) const {
    std::vector<GridNode*> out;
    for (int x = 0; x < m_Width; ++x)
        if (GridNode* node = GetGridNode(x, row)) out.push_back(node);
    return out;
}

std::vector<GridNode*> Grid::GetAllHoldingGridNodes() const {
    std::vector<GridNode*> out;
    for (int x = 0; x < m_Width; ++x)
        for (int y = 0; y < m_Height; ++y)
            if (GridNode* node = GetGridNode(x, y); node && node->g) out.push_back(node);
    return out;
}

// A board with no columns counts as full, as does a column of a board with no rows.
bool Grid::IsFully() const {
    for (int x = 0; x < m_Width; ++x)
        if (!IsFullyCollum(x)) return false;
    return true;
}

bool Grid::IsFullyCollum(int column) const {
    for (int y = 0; y < m_Height; ++y) {
        GridNode* node = GetGridNode(column, y);
        if (!node || !node->g) return false;
    }
    return true;
}

// The centres span one cell less than the board, so a cell is added: six columns of size 1 from 0
// give 5 - 0 + 1 = 6.
Vector2 Grid::GetSize() const {
    Vector2 first = GetWorldPosition(0, 0, m_Size, m_StartPosition);
    Vector2 last = GetWorldPosition(m_Width - 1, m_Height - 1, m_Size, m_StartPosition);
    return {last.x - first.x + m_Size.x, last.y - first.y + m_Size.y};
}

// Six columns of size 1 from 0 have centres 0 to 5, so the middle is 2.5, between two columns.
Vector2 Grid::GetCenter() const {
    Vector2 first = GetWorldPosition(0, 0, m_Size, m_StartPosition);
    Vector2 last = GetWorldPosition(m_Width - 1, m_Height - 1, m_Size, m_StartPosition);
    return {(first.x + last.x) / 2.0f, (first.y + last.y) / 2.0f};
}

Vector2 Grid::GetBottomLeft() const {
    return GetWorldPosition(0, 0, m_Size, m_StartPosition);
}

Vector2 Grid::GetTopRight() const {
    Vector2 last = GetWorldPosition(m_Width - 1, m_Height - 1, m_Size, m_StartPosition);
    return {last.x + m_Size.x / 2.0f, last.y + m_Size.y / 2.0f};
}

// --- neighbours -----------------------------------------------------------------

Vector2Int Grid::GetDirectionVector(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::UpLeft:
            return {-1, 1};
        case Direction::UpRight:
            return {1, 1};
        case Direction::DownLeft:
            return {-1, -1};
        case Direction::DownRight:
            return {1, -1};
        default:
            // None yields a zero offset, so a neighbour lookup with it returns the node's own
            // cell.
            return {0, 0};
    }
}

GridNode* Grid::GetNeighborByDirection(const GridNode* node, Vector2Int vector) const {
    if (!node) return nullptr;
    int nx = node->x + vector.x;
    int ny = node->y + vector.y;
    if (nx < 0 || nx >= m_Width || ny < 0 || ny >= m_Height) return nullptr;
    return GetGridNode(nx, ny);
}

GridNode* Grid::GetNeighborByDirection(const GridNode* node, Direction direction) const {
    return GetNeighborByDirection(node, GetDirectionVector(direction));
}

std::vector<GridNode*> Grid::GetOrthogonalNeighbor(const GridNode* node) const {
    std::vector<GridNode*> out;
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down})
        if (GridNode* n = GetNeighborByDirection(node, d)) out.push_back(n);
    return out;
}

std::vector<GridNode*> Grid::GetDiagonalNeighbors(const GridNode* node) const {
    return {GetNeighborByDirection(node, Direction::UpLeft),
            GetNeighborByDirection(node, Direction::UpRight),
            GetNeighborByDirection(node, Direction::DownLeft),
            GetNeighborByDirection(node, Direction::DownRight)};
}

// --- column highlight -----------------------------------------------------------

void Grid::HighlightCollum(int column) {
    if (column == m_CurrentHighLightIndex) return;
    ResetColor();
    // Set after ResetColor, which puts the index back to -1; in the other order the next call for
    // this column would not be recognised as a repeat.
    m_CurrentHighLightIndex = column;
    if (column == -1) return;
    for (int y = 0; y < m_Height; ++y)
        if (GridNode* node = GetGridNode(column, y))
            node->SetStateRenderer(GridNode::StateRenderer::Highlight);
}

// Goes over the whole table, so the result does not depend on which column the index names.
void Grid::ResetColor() {
    m_CurrentHighLightIndex = -1;
    for (auto& column : m_Nodes)
        for (GridNode* node : column)
            if (node) node->SetStateRenderer(GridNode::StateRenderer::Normal);
}

}  // namespace Tavo::Features::GamePlay
