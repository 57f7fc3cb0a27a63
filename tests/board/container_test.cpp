/*
 * Loads containers through the fixture and checks what pieces, ice and wood do to them. A loaded
 * piece grows into free quarters, and the grown shape sets its size, scale and depth. Hits arrive
 * through OnNeighborDoMerge, which lowers the obstacle's level until the container can merge or
 * leaves its node. The fixture records effects and resolved events, so a test can count them after
 * each hit. Containers come from an object pool, so some tests recycle one and load it again to
 * catch state left over.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/board_effects.h"
#include "board/frozen_block_container.h"
#include "board/group_block.h"
#include "board/group_frozen.h"
#include "board/group_leaf.h"
#include "board/group_wooden.h"
#include "board/wooden_block_container.h"
#include "board_fixture.h"
#include "engine/log.h"
#include "framework/event_list.h"

using namespace BoardTest;
namespace Events = Tavo::EventList::GamePlay;
using Q = std::vector<std::pair<int, int>>;

namespace {

class ContainerTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The spawner keeps a pointer to this fixture, so TearDown has to clear it before the
        // object dies; otherwise a later effect would write into freed memory.
        SetBoardEffectSpawner([this](const BoardEffectRequest& r) { effects.push_back(r.effect); });
        events.Listen(Events::RESOLVED_FROZEN_BLOCK);
        events.Listen(Events::RESOLVED_WOODEN_BOX);
    }
    void TearDown() override {
        SetBoardEffectSpawner({});
        BoardFixture::TearDown();
    }
    // Counts from the start of the test, not since the last call, so the expected numbers add up
    // from hit to hit.
    int EffectCount(BoardEffect e) const {
        int n = 0;
        for (BoardEffect x : effects)
            n += x == e ? 1 : 0;
        return n;
    }
    std::vector<BoardEffect> effects;
    EventLog events;
};

}  // namespace

// The smallest block grows first and tries the quarter beside it before the one above or below.
// For the diagonal pair, red at (0,0) takes (1,0); blue at (1,1) then finds (0,1) still free, and
// the container ends as two rows.
TEST_F(ContainerTest, ResolveGrowsTheSmallestBlockSidewaysFirst) {
    struct Case {
        const char* name;
        std::vector<LevelItemData> items;
        // Quarters of each block after Resolve, in load order.
        std::vector<Q> quarters;
    };
    // Quarters are (column, row) with (0,0) at the bottom left, and the lists are compared in
    // order. In the candy case red has blue on its right and the candy above, so it stays one
    // quarter; blue has red on its left but (1,1) free above it.
    const Case cases[] = {
        {"one quarter fills the container",
         {Jelly(Red, {{0, 0}})},
         {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
        {"diagonal pair grows into two rows",
         {Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 1}})},
         {{{0, 0}, {1, 0}}, {{1, 1}, {0, 1}}}},
        {"quarter above a bottom pair grows right",
         {Jelly(Red, {{0, 0}, {1, 0}}), Jelly(Blue, {{0, 1}})},
         {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}}},
        {"quarter beside a left pair grows up",
         {Jelly(Red, {{0, 0}, {0, 1}}), Jelly(Blue, {{1, 0}})},
         {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}},
        {"blocked first jelly lets the second grow; the candy stays",
         {Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 0}}), Candy({{0, 1}})},
         {{{0, 0}}, {{1, 0}, {1, 1}}, {{0, 1}}}},
        {"full container is left alone",
         {Jelly(Red, {{0, 0}, {0, 1}}), Jelly(Blue, {{1, 0}, {1, 1}})},
         {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseBlockContainer* container = Spawn(Content(c.items));
        // Blocks in load order: the jelly or candy object at each item's corner.
        for (size_t i = 0; i < c.items.size(); ++i) {
            // The item type picks the group and the item's own corner picks the object in it. A
            // grown block is still found under the corner it was loaded at.
            GroupBlock* group = c.items[i].itemType == ItemType::Jelly ? container->groupBlockJelly
                                                                       : container->groupBlockCandy;
            BaseBlock* block = group->GetBlockPrefabByPosition(c.items[i].GetPosition());
            EXPECT_EQ(Quarters(block), c.quarters[i]) << "block " << i;
        }
        EXPECT_TRUE(container->GetFreeSlots().empty());
        Engine::ObjectPool::Recycle(container->gameObject());
    }
}

// Size follows the grown shape, not the loaded one: a single quarter that grew sideways reports 2
// by 1 and is scaled by 2 in x. Depth follows shape and row: 0 for a bottom pair, 0.3 for a
// vertical pair, 0.6 for a top pair or the full square.
TEST_F(ContainerTest, ResolvedBlocksTakeSizeScaleAndDepth) {
    BaseBlockContainer* c = Spawn(Content({Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 1}})}));
    // The block list keeps the order of the last sort: the pair grown last comes first.
    ASSERT_EQ(c->blocks.size(), 2u);
    BaseBlock* top = c->blocks[0];
    BaseBlock* bottom = c->blocks[1];
    EXPECT_EQ(Quarters(top), (Q{{1, 1}, {0, 1}}));
    EXPECT_EQ(bottom->GetWidth(), 2);
    EXPECT_EQ(bottom->GetHeight(), 1);
    EXPECT_EQ(bottom->transform()->localScale(), (Engine::Vector3{2, 1, 1}));
    EXPECT_FLOAT_EQ(bottom->transform()->localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(top->transform()->localPosition().z, 0.6f);  // a top pair

    BaseBlockContainer* tall =
        Spawn(Content({Jelly(Red, {{0, 0}, {0, 1}}), Jelly(Blue, {{1, 0}})}));
    for (BaseBlock* b : tall->blocks) {
        EXPECT_EQ(b->GetHeight(), 2);
        EXPECT_EQ(b->GetWidth(), 1);
        EXPECT_FLOAT_EQ(b->transform()->localPosition().z, 0.3f);  // a vertical pair
    }
    // Loaded at the top right and still grown to 2 by 2, so growth also runs left and down.
    BaseBlockContainer* whole = Spawn(Content({Jelly(Red, {{1, 1}})}));
    EXPECT_EQ(whole->blocks[0]->transform()->localScale(), (Engine::Vector3{2, 2, 1}));
    EXPECT_FLOAT_EQ(whole->blocks[0]->transform()->localPosition().z, 0.6f);
    // The 2 by 2 block's drawing covers the whole container around its centre.
    Engine::Vector3 body = whole->blocks[0]->GetBodyWorldPosition();
    EXPECT_NEAR(body.x, whole->transform()->position().x, 1e-5f);
    EXPECT_NEAR(body.y, whole->transform()->position().y, 1e-5f);
}

// The second load uses another colour in another corner, so a type, block or slot link left from
// the first would show up in one of the checks.
TEST_F(ContainerTest, ReuseFromThePoolStartsFromAnEmptyContainer) {
    BaseBlockContainer* c = Spawn(Content({Jelly(Red, {{0, 0}}), Candy({{1, 1}})}));
    Engine::GameObject* object = c->gameObject();
    Engine::ObjectPool::Recycle(object);
    BaseBlockContainer* again = Spawn(Content({Jelly(Blue, {{1, 0}})}));
    // If the pool gave a different object, the rest would prove nothing about reuse, so the test
    // stops here.
    ASSERT_EQ(again->gameObject(), object);
    ASSERT_EQ(again->blocks.size(), 1u);
    EXPECT_EQ(static_cast<JellyBlock*>(again->blocks[0])->type, Blue);
    // The object carries the name of the load corner, (1,0), although the jelly now covers all
    // four quarters.
    EXPECT_EQ(again->blocks[0]->gameObject()->name(), "bottom_right");
    int shown = 0;
    for (GroupBlock* g : {again->groupBlockJelly, again->groupBlockCandy})
        for (BaseBlock* b : {g->bottomLeft, g->bottomRight, g->topLeft, g->topRight})
            shown += b->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    for (BlockSlot* s : again->GetAllSlots()) {
        EXPECT_EQ(s->block, again->blocks[0]);
        EXPECT_EQ(s->blockContainer, again);
    }
    // 7 is none of the four corners, and the lookup throws instead of returning null.
    EXPECT_THROW(again->groupBlockJelly->GetBlockPrefabByPosition(static_cast<BlockPosition>(7)),
                 std::out_of_range);
}

// The container stands at row 2 with rows 0 and 1 free. The first hit takes the ice from 2 to 1
// and lets it fall, though it still can't merge; the second thaws it, sends the event and allows
// merging; the third changes nothing.
TEST_F(ContainerTest, FrozenContainerHoldsUntilHitThenThawsOnce) {
    MakeBoard(1, 4);
    auto* frozen =
        static_cast<FrozenBlockContainer*>(Place(Content({Jelly(Red, {{0, 0}})}, 2), 0, 2));
    EXPECT_EQ(frozen->GetBlockContainerType(), BlockContainerType::Frozen);
    EXPECT_FALSE(frozen->IsCanMerging());
    EXPECT_EQ(frozen->groupFrozen->GetFrozenLevel(), 2);
    EXPECT_TRUE(frozen->groupFrozen->frozenLevels[1]->activeSelf());
    EXPECT_FALSE(frozen->groupFrozen->frozenLevels[0]->activeSelf());

    // Free nodes below, but the ice has not been touched: no fall.
    EXPECT_FLOAT_EQ(frozen->CheckAndFallToNewGridNode(), 0.0f);
    EXPECT_EQ(Node(0, 2)->g, frozen->gameObject());

    frozen->OnNeighborDoMerge();
    EXPECT_EQ(frozen->GetLevel(), 1);
    EXPECT_EQ(EffectCount(BoardEffect::IceExplosion), 1);
    EXPECT_FALSE(frozen->IsCanMerging());
    // The fall updates the grid within the call and returns 0.2 for the drop from row 2 to row 0.
    // The old node has to be emptied too, or it would still count as taken.
    EXPECT_FLOAT_EQ(frozen->CheckAndFallToNewGridNode(), 0.2f);
    EXPECT_EQ(Node(0, 0)->g, frozen->gameObject());
    EXPECT_EQ(Node(0, 2)->g, nullptr);
    EXPECT_EQ(events.Count(Events::RESOLVED_FROZEN_BLOCK), 0);

    frozen->OnNeighborDoMerge();
    EXPECT_EQ(frozen->GetLevel(), 0);
    EXPECT_TRUE(frozen->IsCanMerging());
    EXPECT_EQ(events.Count(Events::RESOLVED_FROZEN_BLOCK), 1);
    EXPECT_TRUE(static_cast<JellyBlock*>(frozen->blocks[0])->groupLeaf->gameObject()->activeSelf());
    for (auto* overlay : frozen->groupFrozen->frozenLevels)
        EXPECT_FALSE(overlay->activeSelf());

    frozen->OnNeighborDoMerge();  // nothing left to break
    EXPECT_EQ(frozen->GetLevel(), 0);
    EXPECT_EQ(events.Count(Events::RESOLVED_FROZEN_BLOCK), 1);
    EXPECT_EQ(EffectCount(BoardEffect::IceExplosion), 2);
}

// Ice of level 3 shrinks both block groups to 0.9; levels 2 and 1 leave them at full size. The
// deepest level comes first, so a scale kept through the pool could be caught by the next case.
TEST_F(ContainerTest, FrozenBlocksShrinkUnderDeepIceAndLeavesHide) {
    struct Case {
        int level;
        float groupScale;
    };
    for (const Case c : {Case{3, 0.9f}, Case{2, 1.0f}, Case{1, 1.0f}}) {
        auto* frozen =
            static_cast<FrozenBlockContainer*>(Spawn(Content({Jelly(Red, {{0, 0}})}, c.level)));
        EXPECT_FLOAT_EQ(frozen->groupBlockJelly->transform()->localScale().x, c.groupScale)
            << c.level;
        EXPECT_FLOAT_EQ(frozen->groupBlockCandy->transform()->localScale().y, c.groupScale)
            << c.level;
        EXPECT_FALSE(
            static_cast<JellyBlock*>(frozen->blocks[0])->groupLeaf->gameObject()->activeSelf());
        Engine::ObjectPool::Recycle(frozen->gameObject());
    }
    EXPECT_EQ(events.Count(Events::RESOLVED_FROZEN_BLOCK), 0);  // loading never thaws
}

// Ice counts as content: without blocks the container is still not empty at level 1. The hit that
// thaws it leaves nothing inside, so it must also clear its node, or the grid would go on treating
// the place as taken.
TEST_F(ContainerTest, EmptiedThawedContainerFreesItsNode) {
    MakeBoard(1, 2);
    auto* frozen = static_cast<FrozenBlockContainer*>(Place(Content({}, 1), 0, 0));
    EXPECT_FALSE(frozen->IsEmptyContainer());
    frozen->OnNeighborDoMerge();
    EXPECT_TRUE(frozen->IsEmptyContainer());
    EXPECT_EQ(Node(0, 0)->g, nullptr);
}

// A box of level 2 takes two hits. The first changes the look to that of level 1 and sends no
// event; the second sends the event once, hides the box and frees its node.
TEST_F(ContainerTest, WoodenBoxBreaksOnTheLastHitOnly) {
    MakeBoard(1, 3);
    auto* box = static_cast<WoodenBlockContainer*>(Place(Content({}, 0, 2), 0, 1));
    EXPECT_EQ(box->GetBlockContainerType(), BlockContainerType::Wooden);
    EXPECT_FALSE(box->IsCanMerging());
    EXPECT_FALSE(box->IsEmptyContainer());
    EXPECT_TRUE(box->groupWooden->gameObject()->activeSelf());
    EXPECT_TRUE(box->groupWooden->levelObjects[1]->activeSelf());
    // Row 0 below is free, so the 0 comes from the box itself and not from a blocked path.
    EXPECT_FLOAT_EQ(box->CheckAndFallToNewGridNode(true), 0.0f);  // boxes never fall

    box->OnNeighborDoMerge();
    EXPECT_EQ(box->GetLevel(), 1);
    EXPECT_EQ(events.Count(Events::RESOLVED_WOODEN_BOX), 0);
    EXPECT_TRUE(box->groupWooden->levelObjects[0]->activeSelf());
    EXPECT_FALSE(box->groupWooden->levelObjects[1]->activeSelf());
    EXPECT_EQ(EffectCount(BoardEffect::WoodExplosion), 1);

    box->OnNeighborDoMerge();
    EXPECT_EQ(events.Count(Events::RESOLVED_WOODEN_BOX), 1);
    EXPECT_TRUE(box->IsEmptyContainer());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_FALSE(box->groupWooden->gameObject()->activeSelf());
    EXPECT_EQ(Node(0, 1)->g, nullptr);
    EXPECT_EQ(EffectCount(BoardEffect::WoodExplosion), 3);  // the last hit shows it twice

    // A broken box reused from the pool stands again, without a stray break event.
    Engine::ObjectPool::Recycle(box->gameObject());
    auto* again = static_cast<WoodenBlockContainer*>(Spawn(Content({}, 0, 5)));
    EXPECT_EQ(again, box);
    EXPECT_EQ(again->GetLevel(), 5);
    EXPECT_TRUE(again->groupWooden->levelObjects[2]->activeSelf());  // deeper than the looks
    EXPECT_EQ(events.Count(Events::RESOLVED_WOODEN_BOX), 1);
}

// A candy under ice doesn't make a candy-only container until the ice is gone. A jelly beside the
// candy rules it out, and so does a wooden box with nothing in it.
TEST_F(ContainerTest, ObstacleQueriesFollowTheirLevel) {
    auto* frozen = Spawn(Content({Candy({{0, 0}})}, 1));
    EXPECT_FALSE(frozen->IsOnlyCandyContainer());
    frozen->OnNeighborDoMerge();
    EXPECT_TRUE(frozen->IsOnlyCandyContainer());
    auto* normal = Spawn(Content({Candy({{0, 0}})}));
    EXPECT_TRUE(normal->IsOnlyCandyContainer());
    EXPECT_EQ(normal->GetLevel(), 0);
    auto* mixed = Spawn(Content({Candy({{0, 0}}), Jelly(Red, {{1, 0}})}));
    EXPECT_FALSE(mixed->IsOnlyCandyContainer());
    EXPECT_FALSE(Spawn(Content({}, 0, 1))->IsOnlyCandyContainer());
}

// The ice overlay is picked by level minus 1, capped at the last: level 7 with three overlays
// shows index 2, and level 0 shows none. A leaf is picked by the jelly type's number, while
// Rainbow has an object of its own.
TEST_F(ContainerTest, DecorationGroupsShowExactlyOneLook) {
    auto shown = [](const std::vector<Engine::GameObject*>& looks) {
        std::vector<int> on;
        for (size_t i = 0; i < looks.size(); ++i)
            if (looks[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    };
    auto* frozen = static_cast<FrozenBlockContainer*>(Spawn(Content({Jelly(Red, {{0, 0}})}, 1)));
    GroupFrozen* ice = frozen->groupFrozen;
    struct IceCase {
        int level;
        std::vector<int> shown;
    };
    for (const IceCase& c : {IceCase{1, {0}}, IceCase{3, {2}}, IceCase{7, {2}}, IceCase{0, {}}}) {
        ice->SetFrozenLevel(c.level);
        EXPECT_EQ(shown(ice->frozenLevels), c.shown) << "ice level " << c.level;
    }
    EXPECT_EQ(ice->GetMaxFrozenLevel(), 3);

    Engine::GameObject* leafObject = Engine::GameObject::Create("leaf");
    auto* leaf = leafObject->AddComponent<GroupLeaf>();
    for (const char* name : {"leaf_0", "leaf_1", "leaf_2"})
        leaf->listColorLeaf.push_back(Engine::GameObject::Create(name, leafObject->transform()));
    leaf->rainbow = Engine::GameObject::Create("rainbow", leafObject->transform());
    std::vector<std::string> logs;
    // The listener refers to a local variable, so it must be removed before the test returns. It
    // is added before the first leaf is set, so the one line expected at the end also shows that
    // Blue and Rainbow log nothing.
    int listener = Engine::Debug::AddListener(
        [&](Engine::LogType, const std::string& m) { logs.push_back(m); });
    leaf->SetLeafByJellyType(Blue);
    EXPECT_EQ(shown(leaf->listColorLeaf), (std::vector<int>{2}));
    EXPECT_FALSE(leaf->rainbow->activeSelf());
    leaf->SetLeafByJellyType(Rainbow);
    EXPECT_EQ(shown(leaf->listColorLeaf), (std::vector<int>{}));
    EXPECT_TRUE(leaf->rainbow->activeSelf());
    // The list has three leaves and none for this colour, so all looks go off, including the
    // rainbow from the step before, and the colour's name is logged.
    leaf->SetLeafByJellyType(JellyType::Color9);
    EXPECT_EQ(shown(leaf->listColorLeaf), (std::vector<int>{}));
    EXPECT_FALSE(leaf->rainbow->activeSelf());
    Engine::Debug::RemoveListener(listener);
    EXPECT_EQ(logs, (std::vector<std::string>{"Missing Leaf for Color9"}));
}
