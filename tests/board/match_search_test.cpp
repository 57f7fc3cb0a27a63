/*
 * Checks the search that starts from a landed container's slots and collects touching jellies into
 * lists by colour. The search walks from block to block across container borders, treats a rainbow
 * as a match for its neighbours and stops at candies, obstacles and containers caught under a tie.
 * Later tests take the matched blocks further, to the containers they belong to, the containers
 * around them and their centre. Many checks compare whole lists, so the order in which blocks are
 * found counts as part of the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/group_block.h"
#include "board/level_helper.h"
#include "board/tie_line_segment.h"
#include "board_fixture.h"

using namespace BoardTest;

namespace {

class MatchSearchTest : public BoardFixture {
protected:
    // Starts from all four slots with an empty result, so searches within one test don't add to
    // each other. Null ties mean that no container is tied.
    MatchedBlocks Search(BaseBlockContainer* landed, const TieLineSegments* ties = nullptr) {
        MatchedBlocks matched;
        LevelHelper::SearchAllMatchedBlocks(landed->GetAllSlots(), matched, ties);
        return matched;
    }
    // The jelly at a corner of a container.
    static JellyBlock* At(BaseBlockContainer* c, BlockPosition corner) {
        // The cast holds because the jelly group is asked. A grown or larger jelly has to be named
        // by its own corner: one loaded on (1,0) and (1,1) is BottomRight.
        return static_cast<JellyBlock*>(c->groupBlockJelly->GetBlockPrefabByPosition(corner));
    }
    static std::vector<JellyType> Keys(const MatchedBlocks& m) {
        std::vector<JellyType> keys;
        for (const auto& [colour, list] : m)
            keys.push_back(colour);
        return keys;
    }
    // A colour that was not matched gives an empty list, so a failed search shows up as a plain
    // difference.
    static std::vector<JellyBlock*> Group(const MatchedBlocks& m, JellyType colour) {
        const auto* list = m.Find(colour);
        return list ? *list : std::vector<JellyBlock*>{};
    }
};

using P = BlockPosition;

}  // namespace

// The red next door fills its whole container, so it touches the landed quarter at (0,0). A found
// neighbour is listed before the block that found it, hence left before landed.
TEST_F(MatchSearchTest, LandedQuarterJoinsALargeBlockNextDoorNeighbourFirst) {
    MakeBoard(3, 3);
    BaseBlockContainer* left = Place(Content({Jelly(Red, {{0, 0}})}), 0, 0);  // grows 2 by 2
    BaseBlockContainer* landed = Place(
        Content({Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 0}, {1, 1}}), Jelly(Green, {{0, 1}})}), 1,
        0);
    MatchedBlocks m = Search(landed);
    EXPECT_EQ(Keys(m), (std::vector<JellyType>{Red}));
    EXPECT_EQ(Group(m, Red),
              (std::vector<JellyBlock*>{At(left, P::BottomLeft), At(landed, P::BottomLeft)}));
}

// Touching needs a shared side. The nodes right of and above the landed container are free, so the
// red at (1,1) meets it only at a corner.
TEST_F(MatchSearchTest, DiagonalQuartersNeverTouch) {
    MakeBoard(3, 3);
    // Red and red on one diagonal, blue and blue on the other; a red across the
    // up-right diagonal of the container as well.
    BaseBlockContainer* landed = Place(Content({Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 0}}),
                                                Jelly(Blue, {{0, 1}}), Jelly(Red, {{1, 1}})}),
                                       0, 0);
    Place(Content({Jelly(Red, {{0, 0}})}), 1, 1);
    EXPECT_EQ(Search(landed).size(), 0u);
}

TEST_F(MatchSearchTest, TwoTouchingBlocksOfOneContainerMerge) {
    MakeBoard(2, 2);
    BaseBlockContainer* landed = Place(
        Content({Jelly(Red, {{0, 0}}), Jelly(Red, {{1, 0}}), Jelly(Blue, {{0, 1}, {1, 1}})}), 0, 0);
    MatchedBlocks m = Search(landed);
    EXPECT_EQ(Group(m, Red),
              (std::vector<JellyBlock*>{At(landed, P::BottomRight), At(landed, P::BottomLeft)}));
    EXPECT_EQ(m.size(), 1u);
}

// The search starts at c and finds b, which gives b, c. From b it finds a, and since b is already
// listed only a is added at the end.
TEST_F(MatchSearchTest, ChainsRunAcrossContainersInTheOrderFound) {
    MakeBoard(4, 2);
    // Red bottom pairs side by side; the tops alternate so that no other colour touches.
    BaseBlockContainer* a =
        Place(Content({Jelly(Red, {{0, 0}, {1, 0}}), Jelly(Green, {{0, 1}, {1, 1}})}), 0, 0);
    BaseBlockContainer* b =
        Place(Content({Jelly(Red, {{0, 0}, {1, 0}}), Jelly(Blue, {{0, 1}, {1, 1}})}), 1, 0);
    BaseBlockContainer* c =
        Place(Content({Jelly(Red, {{0, 0}, {1, 0}}), Jelly(Green, {{0, 1}, {1, 1}})}), 2, 0);
    MatchedBlocks m = Search(c);
    EXPECT_EQ(Keys(m), (std::vector<JellyType>{Red}));
    EXPECT_EQ(Group(m, Red), (std::vector<JellyBlock*>{At(b, P::BottomLeft), At(c, P::BottomLeft),
                                                       At(a, P::BottomLeft)}));
}

// The rainbow and the blue beside it form the Rainbow list. That blue then goes on searching in
// its own colour and finds the far one, so the touching block stands in both lists.
TEST_F(MatchSearchTest, RainbowGroupsWithItsNeighbourWhoseColourCarriesOn) {
    MakeBoard(2, 2);
    BaseBlockContainer* blues =
        Place(Content({Jelly(Blue, {{0, 0}, {0, 1}}), Jelly(Blue, {{1, 0}, {1, 1}})}), 0, 0);
    BaseBlockContainer* rainbow = Place(Content({Jelly(Rainbow, {{0, 0}})}), 1, 0);
    MatchedBlocks m = Search(rainbow);
    JellyBlock* touching = At(blues, P::BottomRight);
    JellyBlock* far = At(blues, P::BottomLeft);
    EXPECT_EQ(Keys(m), (std::vector<JellyType>{Rainbow, Blue}));
    EXPECT_EQ(Group(m, Rainbow), (std::vector<JellyBlock*>{touching, At(rainbow, P::BottomLeft)}));
    EXPECT_EQ(Group(m, Blue), (std::vector<JellyBlock*>{far, touching}));
}

// Red finds the rainbow, which gives rainbow, red; the rainbow then adds green. All three go under
// Rainbow, and neither Red nor Green gets a list of its own.
TEST_F(MatchSearchTest, RainbowReachedFromAColourPullsInEveryNeighbour) {
    MakeBoard(3, 2);
    // red | rainbow | green: landing red reaches the rainbow, which reaches green.
    BaseBlockContainer* red = Place(Content({Jelly(Red, {{0, 0}})}), 0, 0);
    BaseBlockContainer* rainbow = Place(Content({Jelly(Rainbow, {{0, 0}})}), 1, 0);
    BaseBlockContainer* green = Place(Content({Jelly(Green, {{0, 0}})}), 2, 0);
    MatchedBlocks m = Search(red);
    EXPECT_EQ(Keys(m), (std::vector<JellyType>{Rainbow}));
    EXPECT_EQ(Group(m, Rainbow),
              (std::vector<JellyBlock*>{At(rainbow, P::BottomLeft), At(red, P::BottomLeft),
                                        At(green, P::BottomLeft)}));
}

TEST_F(MatchSearchTest, CandiesFrozenAndWoodenContainersStopTheSearch) {
    MakeBoard(4, 2);
    struct Case {
        const char* name;
        LevelItemContainer middle;
    };
    const Case cases[] = {
        {"frozen red", Content({Jelly(Red, {{0, 0}})}, 1)},
        {"candy between reds", Content({Candy({{0, 0}, {0, 1}}), Jelly(Red, {{1, 0}, {1, 1}})})},
        {"wooden box", Content({}, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(Content({Jelly(Red, {{0, 0}})}), 0, 0);
        BaseBlockContainer* middle = Place(c.middle, 1, 0);
        BaseBlockContainer* landed = Place(Content({Jelly(Red, {{0, 0}})}), 2, 0);
        MatchedBlocks m = Search(landed);
        // The left red is never reached through the middle container.
        std::vector<JellyBlock*> expected;
        // Only the candy case can merge in the middle: its right half is red and touches the
        // landed red, while the candy on its left half cuts off the red at column 0. Behind ice or
        // wood the landed red finds nothing.
        if (middle->IsCanMerging() && !middle->blocks.empty())
            expected = {At(middle, P::BottomRight), At(landed, P::BottomLeft)};
        EXPECT_EQ(Group(m, Red), expected);
        // No case has both ice and wood, so the sum is simply the level of the one that is there,
        // or 0 for the candy case.
        EXPECT_EQ(middle->GetLevel(),
                  c.middle.frozenLevel + c.middle.woodenLevel);  // search changes nothing
    }
}

// The tie runs from column 1 to column 3. Column 2 lies between the ends and is both tied and
// sandwiched; column 1 is an end, so it is tied but can still merge; column 4 is free of the tie.
TEST_F(MatchSearchTest, SandwichedContainersAreSkippedAsStartAndAsNeighbour) {
    MakeBoard(5, 2);
    // A tie over row 0 from column 1 to column 3; reds on both sides of every border.
    std::vector<BaseBlockContainer*> row;
    for (int x = 0; x < 5; ++x)
        row.push_back(Place(Content({Jelly(Red, {{0, 0}})}), x, 0));
    auto* segment =
        Engine::ObjectPool::Spawn(TieLineSegmentTemplate())->GetComponent<TieLineSegment>();
    segment->Init({1, 0}, {3, 0});
    // The checks below depend on the segment knowing its middle container, so the test stops here
    // if it doesn't.
    ASSERT_TRUE(segment->IsSandWitchedBlockContainer(row[2]));
    const TieLineSegments ties{segment};

    EXPECT_TRUE(LevelHelper::IsSandWitchedBlockContainer(&ties, row[2]));
    EXPECT_FALSE(LevelHelper::IsSandWitchedBlockContainer(&ties, row[1]));
    EXPECT_TRUE(LevelHelper::IsATiedBlock(&ties, row[1]));
    EXPECT_TRUE(LevelHelper::IsATiedBlock(&ties, row[2]));
    EXPECT_FALSE(LevelHelper::IsATiedBlock(&ties, row[4]));

    EXPECT_EQ(Search(row[2], &ties).size(), 0u);  // never a start
    // An end point merges, but not through the sandwiched container next to it.
    EXPECT_EQ(Group(Search(row[1], &ties), Red),
              (std::vector<JellyBlock*>{At(row[0], P::BottomLeft), At(row[1], P::BottomLeft)}));
    EXPECT_EQ(Group(Search(row[3], &ties), Red),
              (std::vector<JellyBlock*>{At(row[4], P::BottomLeft), At(row[3], P::BottomLeft)}));
    // Without the tie the whole row is one chain.
    EXPECT_EQ(Group(Search(row[2]), Red).size(), 5u);
}

// The merged pair is the right half of A and the left half of B. Above those halves stand the box
// and the ice, which are therefore the neighbours to hit; the box at (2,0) borders B only on its
// green half and must stay out.
TEST_F(MatchSearchTest, MergedAndNeighbourContainersFollowTheMergedQuarters) {
    MakeBoard(3, 2);
    BaseBlockContainer* a =
        Place(Content({Jelly(Blue, {{0, 0}, {0, 1}}), Jelly(Red, {{1, 0}, {1, 1}})}), 0, 0);
    BaseBlockContainer* b =
        Place(Content({Jelly(Red, {{0, 0}, {0, 1}}), Jelly(Green, {{1, 0}, {1, 1}})}), 1, 0);
    BaseBlockContainer* boxAboveA = Place(Content({}, 0, 2), 0, 1);
    BaseBlockContainer* iceAboveB = Place(Content({Jelly(Blue, {{0, 0}})}, 2), 1, 1);
    Place(Content({}, 0, 1), 2, 0);                     // touches only B's green
    Place(Content({Jelly(Green, {{0, 0}})}, 3), 2, 1);  // touches nothing merged

    MatchedBlocks m = Search(b);
    std::vector<JellyBlock*> all = LevelHelper::GetAllMatchedBlocks(m);
    ASSERT_EQ(all, (std::vector<JellyBlock*>{At(a, P::BottomRight), At(b, P::BottomLeft)}));

    // Each container appears once, in the order of the matched blocks. The list is passed on so
    // that A and B don't count as each other's neighbours.
    std::vector<BaseBlockContainer*> merged = LevelHelper::GetAllBlockContainer(all);
    EXPECT_EQ(merged, (std::vector<BaseBlockContainer*>{a, b}));
    EXPECT_EQ(LevelHelper::GetAllNeighborBlockContainer(all, merged),
              (std::vector<BaseBlockContainer*>{boxAboveA, iceAboveB}));

    // A's right half is centred at x 0.25 and B's left half at 0.75, so the middle is 0.5.
    Engine::Vector3 centre = LevelHelper::GetCenterOfBlockList(all);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);  // right half of A and left half of B
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
}

TEST_F(MatchSearchTest, SafeListsKeepEachEntryOnce) {
    MakeBoard(2, 1);
    BaseBlockContainer* a = Place(Content({Jelly(Red, {{0, 0}})}), 0, 0);
    BaseBlockContainer* b = Place(Content({Jelly(Red, {{0, 0}})}), 1, 0);
    // Null and repeated containers are dropped and the first place in the queue is kept, so a, b,
    // a, null, b becomes a, b.
    std::deque<BaseBlockContainer*> queue;
    for (BaseBlockContainer* c : {a, b, a, static_cast<BaseBlockContainer*>(nullptr), b})
        LevelHelper::SafeEnqueueBlockContainer(queue, c);
    EXPECT_EQ(queue, (std::deque<BaseBlockContainer*>{a, b}));

    MatchedBlocks m;
    JellyBlock* x = At(a, P::BottomLeft);
    JellyBlock* y = At(b, P::BottomLeft);
    // The first block given is added before the second. Adding the same pair again the other way
    // round changes neither the members nor their order.
    LevelHelper::SafeAddMatchedBlocksToDict(m, Red, y, x);
    LevelHelper::SafeAddMatchedBlocksToDict(m, Red, x, y);
    EXPECT_EQ(Group(m, Red), (std::vector<JellyBlock*>{y, x}));
    EXPECT_FALSE(LevelHelper::IsSandWitchedBlockContainer(nullptr, a));
    EXPECT_FALSE(LevelHelper::IsATiedBlock(nullptr, a));
}
