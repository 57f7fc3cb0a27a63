/*
 * Checks how the grid places its nodes, finds the node under a world point and answers questions
 * about neighbours, full columns and highlights. A node points to the object standing on it, and a
 * null pointer means it is free. The later tests go one level down, to the four quarter slots of a
 * container, and check which slots touch, both inside it and across the border to the next one.
 * That lookup goes through the nodes, so clearing a node takes its container out of the search.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/block_slot.h"
#include "board/block_slot_utils.h"
#include "board/grid_node_template.h"
#include "board_fixture.h"

using namespace BoardTest;
using Dir = Grid::Direction;

namespace {

// Turns a missing node into an empty optional, so that finding nothing can be compared in the same
// way as finding a node.
std::optional<std::pair<int, int>> XY(const GridNode* node) {
    if (!node) return std::nullopt;
    return std::make_pair(node->x, node->y);
}

class GridTest : public BoardFixture {};

}  // namespace

// Each node is the centre of a 1 by 1 cell, so five columns span x from -0.5 to 4.5 and eight rows
// span y from -0.5 to 7.5. The values -0.5 in x and 7.5 in y are already outside. Between two
// cells the border belongs to the higher one: x 2.5 gives column 3, while y 3.49 is still row 3.
TEST_F(GridTest, WorldPointsMapToNodesWithStrictEdges) {
    MakeBoard(5, 8);
    struct Case {
        Engine::Vector2 point;
        std::optional<std::pair<int, int>> node;
    };
    const Case cases[] = {
        {{4.0f, 7.0f}, std::make_pair(4, 7)},
        {{5.0f, 7.0f}, std::nullopt},            // one column past the right edge
        {{-0.4f, 0.0f}, std::make_pair(0, 0)},   // inside the left half of column 0
        {{-0.5f, 0.0f}, std::nullopt},           // exactly on the left edge
        {{-0.49f, 0.0f}, std::make_pair(0, 0)},  // just inside it
        {{0.0f, 7.5f}, std::nullopt},            // exactly on the top edge
        {{2.5f, 3.49f}, std::make_pair(3, 3)},   // a border point goes to the upper node
        {{1.2f, -0.3f}, std::make_pair(1, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XY(grid->GetGridNode(c.point)), c.node) << c.point.x << "," << c.point.y;
}

// With cells 2 wide and the first node at 1, column 0 spans x from 0 to 2 and column 1 from 2 to
// 4, so 2.9 falls in column 1. Node (2,1) stands at 1 + 2 * 2 = 5 and 1 + 1 * 2 = 3. The centre is
// halfway between the first and last nodes, at 1 and 5.
TEST_F(GridTest, NodeSizeAndStartPositionScaleTheLookup) {
    grid->InitNodes(3, 3, {2, 2}, {1, 1});
    EXPECT_EQ(XY(grid->GetGridNode(Engine::Vector2{1, 1})), std::make_pair(0, 0));
    EXPECT_EQ(XY(grid->GetGridNode(Engine::Vector2{2.9f, 1})), std::make_pair(1, 0));
    EXPECT_EQ(XY(grid->GetGridNode(Engine::Vector2{-0.1f, 1})), std::nullopt);
    EXPECT_EQ(Node(2, 1)->Get2DPosition(), (Engine::Vector2{5, 3}));
    EXPECT_EQ(grid->GetSize(), (Engine::Vector2{6, 6}));
    EXPECT_EQ(grid->GetCenter(), (Engine::Vector2{3, 3}));
}

TEST_F(GridTest, NodesAreNamedPlacedAndTakeTheirRowAsDepth) {
    MakeBoard(4, 13);
    GridNode* node = Node(3, 12);
    EXPECT_EQ(node->gameObject()->name(), "grid_node3_12");
    // The object itself stays at depth 0; the row appears as z only in the position that
    // Get3DPosition returns.
    EXPECT_EQ(node->transform()->localPosition(), (Engine::Vector3{3, 12, 0}));
    EXPECT_EQ(node->Get3DPosition(), (Engine::Vector3{3, 12, 12}));
    EXPECT_EQ(node->transform()->parent(), boardObject->transform());
    EXPECT_EQ(grid->GetSize(), (Engine::Vector2{4, 13}));
    EXPECT_EQ(grid->GetCenter(), (Engine::Vector2{1.5f, 6}));
    // The two corners are measured differently: the bottom left is the first node's centre, the
    // top right is the outer edge of the last cell, 3 + 0.5 and 12 + 0.5.
    EXPECT_EQ(grid->GetBottomLeft(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(grid->GetTopRight(), (Engine::Vector2{3.5f, 12.5f}));
}

TEST_F(GridTest, NeighboursStopAtTheBoardEdges) {
    MakeBoard(5, 8);
    GridNode* corner = Node(0, 0);
    struct Case {
        Dir direction;
        std::optional<std::pair<int, int>> node;
    };
    // A direction that leads off the board gives null, but None and a value outside the enum give
    // the node itself. A caller that passes an unknown direction therefore gets no sign of it.
    const Case cases[] = {
        {Dir::Down, std::nullopt},          {Dir::Left, std::nullopt},
        {Dir::DownLeft, std::nullopt},      {Dir::UpLeft, std::nullopt},
        {Dir::DownRight, std::nullopt},     {Dir::Up, std::make_pair(0, 1)},
        {Dir::Right, std::make_pair(1, 0)}, {Dir::UpRight, std::make_pair(1, 1)},
        {Dir::None, std::make_pair(0, 0)},  {static_cast<Dir>(42), std::make_pair(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XY(grid->GetNeighborByDirection(corner, c.direction)), c.node)
            << static_cast<int>(c.direction);
    EXPECT_EQ(grid->GetNeighborByDirection(nullptr, Dir::Up), nullptr);

    // The diagonal list has a fixed place for each direction and holds null where the board ends,
    // so callers must test each entry.
    auto diagonals = grid->GetDiagonalNeighbors(corner);
    ASSERT_EQ(diagonals.size(), 4u);  // UpLeft, UpRight, DownLeft, DownRight
    EXPECT_EQ(diagonals[0], nullptr);
    EXPECT_EQ(XY(diagonals[1]), std::make_pair(1, 1));
    EXPECT_EQ(diagonals[2], nullptr);
    EXPECT_EQ(diagonals[3], nullptr);

    std::vector<std::pair<int, int>> orthogonal;
    // The orthogonal list leaves missing neighbours out instead, which is why XY can be
    // dereferenced here. The order is Left, Right, Up, Down.
    for (GridNode* n : grid->GetOrthogonalNeighbor(Node(2, 3)))
        orthogonal.push_back(*XY(n));
    EXPECT_EQ(orthogonal, (std::vector<std::pair<int, int>>{{1, 3}, {3, 3}, {2, 4}, {2, 2}}));
    EXPECT_EQ(grid->GetOrthogonalNeighbor(Node(4, 7)).size(), 2u);  // Left, Down
}

// Nodes are filled out of order to show that the result follows the grid, column by column from
// the bottom, and not the order of filling. Column 1 stays empty at first, so the board becomes
// full only with its last two nodes.
TEST_F(GridTest, OccupancyQueriesWalkColumnsBottomUp) {
    MakeBoard(3, 2);
    Engine::GameObject* marker = Engine::GameObject::Create("marker");
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {0, 1}, {0, 0}, {2, 1}})
        Node(x, y)->g = marker;
    std::vector<std::pair<int, int>> holding;
    for (GridNode* n : grid->GetAllHoldingGridNodes())
        holding.push_back(*XY(n));
    EXPECT_EQ(holding, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(grid->IsFullyCollum(0));
    EXPECT_FALSE(grid->IsFullyCollum(1));
    EXPECT_FALSE(grid->IsFully());
    Node(1, 0)->g = marker;
    Node(1, 1)->g = marker;
    EXPECT_TRUE(grid->IsFully());

    // The starting node is not part of the result: above (1,0) on a board two rows high there is
    // just (1,1).
    std::vector<std::pair<int, int>> above;
    for (GridNode* n : grid->GetAllAboveNode(Node(1, 0)))
        above.push_back(*XY(n));
    EXPECT_EQ(above, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(grid->GetRow(1).size(), 3u);
    EXPECT_TRUE(grid->GetRow(5).empty());
    EXPECT_EQ(grid->GetGridNode(3, 0), nullptr);
}

TEST_F(GridTest, HighlightFollowsOneColumnAndRepeatsAreIgnored) {
    MakeBoard(4, 3);
    using S = GridNode::StateRenderer;
    grid->HighlightCollum(2);
    EXPECT_EQ(grid->GetCurrentHighLightIndex(), 2);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Node(2, y)->GetStateRenderer(), S::Highlight);
    EXPECT_EQ(Node(1, 0)->GetStateRenderer(), S::Normal);
    EXPECT_TRUE(Node(2, 0)->highlightRenderer->activeSelf());
    EXPECT_FALSE(Node(2, 0)->normalRenderer->activeSelf());

    // A repeat of the current column must not touch the nodes again.
    Node(2, 1)->SetStateRenderer(S::Hide);
    grid->HighlightCollum(2);
    EXPECT_EQ(Node(2, 1)->GetStateRenderer(), S::Hide);
    EXPECT_FALSE(Node(2, 1)->highlightRenderer->activeSelf());
    EXPECT_FALSE(Node(2, 1)->normalRenderer->activeSelf());

    grid->HighlightCollum(0);
    EXPECT_EQ(Node(2, 0)->GetStateRenderer(), S::Normal);
    EXPECT_EQ(Node(0, 2)->GetStateRenderer(), S::Highlight);

    // -1 stands for no column. All nodes return to Normal, including the one hidden by hand above.
    grid->HighlightCollum(-1);
    EXPECT_EQ(grid->GetCurrentHighLightIndex(), -1);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(Node(x, y)->GetStateRenderer(), S::Normal);
}

// Leaves occupants, a hidden row, a highlighted column and a hidden node behind, then rebuilds the
// board from the pool. None of that may survive in the 3 * 4 = 12 nodes that come back.
TEST_F(GridTest, ReusedNodesComeBackFreeNormalAndActive) {
    MakeBoard(3, 4);
    std::vector<Engine::GameObject*> firstObjects;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            firstObjects.push_back(Node(x, y)->gameObject());
    Engine::GameObject* marker = Engine::GameObject::Create("marker");
    Node(1, 1)->g = marker;
    Node(2, 3)->g = marker;
    grid->HideRow(3);
    grid->HighlightCollum(1);
    Node(0, 0)->SetStateRenderer(GridNode::StateRenderer::Hide);

    grid->Dispose();
    EXPECT_EQ(Engine::ObjectPool::CountInactive(GridNodeTemplate()), 12);
    grid->InitNodes(3, 4, {1, 1}, {0, 0});
    EXPECT_EQ(Engine::ObjectPool::CountInactive(GridNodeTemplate()), 0);

    // Each node is looked up among the old objects wherever it stood before, because the pool may
    // hand them out in another order. For the same reason the name and coordinates have to be set
    // again.
    int reused = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) {
            GridNode* n = Node(x, y);
            SCOPED_TRACE(n->gameObject()->name());
            EXPECT_EQ(n->g, nullptr);
            EXPECT_EQ(n->GetStateRenderer(), GridNode::StateRenderer::Normal);
            EXPECT_TRUE(n->normalRenderer->activeSelf());
            EXPECT_FALSE(n->highlightRenderer->activeSelf());
            EXPECT_TRUE(n->gameObject()->activeInHierarchy());
            EXPECT_EQ(XY(n), std::make_pair(x, y));
            EXPECT_EQ(n->gameObject()->name(),
                      "grid_node" + std::to_string(x) + "_" + std::to_string(y));
            for (auto* o : firstObjects)
                reused += o == n->gameObject() ? 1 : 0;
        }
    EXPECT_EQ(reused, 12);
    // A stale index of 1 would make the next highlight of column 1 look like a repeat, and it
    // would be ignored.
    EXPECT_EQ(grid->GetCurrentHighLightIndex(), -1);
    EXPECT_EQ(grid->GetAllHoldingGridNodes().size(), 0u);
}

TEST_F(GridTest, BoardRegistersItselfInPool) {
    EXPECT_EQ(Tavo::Pool::Get<Grid>(), grid);
}

// --- quarter adjacency ---------------------------------------------------------

namespace {

class SlotAdjacencyTest : public BoardFixture {
protected:
    // A 3 by 3 board with a container on every node.
    void SetUp() override {
        BoardFixture::SetUp();
        MakeBoard(3, 3);
        // The single red grows over all four quarters, so no slot in the nine containers is left
        // without a block.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                containers[x][y] = Place(Content({Jelly(Red, {{0, 0}})}), x, y);
    }
    // "(container x, container y):(slot x, slot y)" for every neighbour slot.
    std::vector<std::string> Describe(const std::vector<BlockSlot*>& slots) {
        // For example, "01:10" is the bottom right slot of the container at column 0, row 1. A
        // slot whose container isn't on the board shows as "?", which fails the comparison with
        // readable text.
        std::vector<std::string> out;
        for (BlockSlot* s : slots) {
            std::string owner = "?";
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    if (containers[x][y] == s->blockContainer)
                        owner = std::to_string(x) + std::to_string(y);
            out.push_back(owner + ":" + std::to_string(s->x) + std::to_string(s->y));
        }
        return out;
    }
    BaseBlockContainer* containers[3][3] = {};
};

}  // namespace

// The order is fixed: beside and then above or below in the same container, followed by the same
// two directions across the border. Crossing flips the coordinate along that direction: slot (0,0)
// looks left and finds slot (1,0) of the container at (0,1).
TEST_F(SlotAdjacencyTest, EachQuarterTouchesTwoInsideAndTwoAcrossTheBorder) {
    BaseBlockContainer* centre = containers[1][1];
    struct Case {
        int x, y;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, {"11:10", "11:01", "01:10", "10:01"}},  // Left (1,0), Down (0,1)
        {1, 0, {"11:00", "11:11", "21:00", "10:11"}},  // Right (0,0), Down (1,1)
        {0, 1, {"11:11", "11:00", "01:11", "12:00"}},  // Left (1,1), Up (0,0)
        {1, 1, {"11:01", "11:10", "21:01", "12:10"}},  // Right (0,1), Up (1,0)
    };
    for (const auto& c : cases) {
        auto slots =
            BlockSlotUtils::GetAllNeighbor(centre->GetSlot(c.x, c.y), grid, Node(1, 1), centre);
        EXPECT_EQ(Describe(slots), c.expected) << "slot " << c.x << c.y;
    }
}

// Missing neighbours are left out of the list, with no null in their place. Clearing the node is
// enough to drop the container on the right, so slot (1,1) keeps three neighbours and the board's
// corner slot keeps its two inside ones.
TEST_F(SlotAdjacencyTest, FreeOrMissingNeighboursContributeNothing) {
    Node(2, 1)->g = nullptr;  // the Right neighbour leaves
    BaseBlockContainer* centre = containers[1][1];
    EXPECT_EQ(
        Describe(BlockSlotUtils::GetAllNeighbor(centre->GetSlot(1, 1), grid, Node(1, 1), centre)),
        (std::vector<std::string>{"11:01", "11:10", "12:10"}));
    // The board's corner has no Left and no Down neighbour.
    BaseBlockContainer* corner = containers[0][0];
    EXPECT_EQ(
        Describe(BlockSlotUtils::GetAllNeighbor(corner->GetSlot(0, 0), grid, Node(0, 0), corner)),
        (std::vector<std::string>{"00:10", "00:01"}));
    // Null has two causes here: the node to the right exists but is free, and to the left of
    // column 0 there is no node.
    EXPECT_EQ(BlockSlotUtils::GetNeighborSlot(grid, Node(1, 1), Dir::Right, 0, 0), nullptr);
    EXPECT_EQ(BlockSlotUtils::GetNeighborSlot(grid, Node(0, 0), Dir::Left, 1, 0), nullptr);
}

// The answer depends on the block in the slot and on the container's state now, so the same red
// slot under level 1 ice changes from no to yes after one hit.
TEST_F(SlotAdjacencyTest, MergeAvailabilityNeedsAJellyInAContainerThatCanMerge) {
    BaseBlockContainer* normal = Place(Content({Jelly(Red, {{0, 0}}), Candy({{1, 1}})}), 0, 0);
    BaseBlockContainer* frozen = Place(Content({Jelly(Red, {{0, 0}})}, 1), 1, 0);
    EXPECT_TRUE(normal->GetSlot(0, 0)->IsAvailableForMerging());
    EXPECT_TRUE(normal->GetSlot(1, 0)->IsAvailableForMerging());   // grown into by the jelly
    EXPECT_FALSE(normal->GetSlot(1, 1)->IsAvailableForMerging());  // candy
    EXPECT_FALSE(frozen->GetSlot(0, 0)->IsAvailableForMerging());
    frozen->OnNeighborDoMerge();
    EXPECT_TRUE(frozen->GetSlot(0, 0)->IsAvailableForMerging());
    // A slot that was never given a block or a container answers no and doesn't fail.
    BlockSlot bare;
    EXPECT_FALSE(bare.IsAvailableForMerging());
}
