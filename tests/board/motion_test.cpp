/*
 * Drives dropped and resting block containers through time and checks where they end up: the
 * per-frame fall, the closing of gaps after a merge, and the bounce, resolve and merge tweens.
 * Each test sets up containers through the fixture, starts a motion, advances the engine by frames
 * or seconds, then compares transforms, events and grid nodes. A node's `g` and a container's
 * transform are checked separately, because the grid can change at once while the move is still
 * running. The tween starters return their length in seconds, which the tests then run out before
 * checking the final pose.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "board/gameplay_events.h"
#include "board/group_block.h"
#include "board_fixture.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "framework/event_list.h"

using namespace BoardTest;
namespace Events = Tavo::EventList::GamePlay;

namespace {

class FallingTest : public BoardFixture {
protected:
    // A dropped container over `column`, at the height the level controller
    // spawns it (the board's top edge).
    BaseBlockContainer* Drop(int column) {
        BaseBlockContainer* c = Spawn(Content({Jelly(Red, {{0, 0}})}));
        // Rows sit at whole y values, so 7.5 is half a cell above row 7, the top row of the 8-row
        // boards used in these tests.
        c->transform()->SetPosition({static_cast<float>(column), 7.5f, 0.0f});
        c->currentState = BaseBlockContainer::State::Falling;
        return c;
    }
    float Y(const BaseBlockContainer* c) const { return c->transform()->position().y; }
};

}  // namespace

TEST_F(FallingTest, FrameStepIsCappedAndDoesNotBuildUp) {
    MakeBoard(3, 8);
    struct Case {
        float startSpeed, acceleration, step;
    };
    const float dt = 1.0f / 60.0f;
    // At 60 frames a second, speed 1000 would move 16.7 units in one frame, hence the cut; speed 6
    // moves 6/60 = 0.1. In the last case one frame of acceleration gives 600/60 = 10 units a
    // second, and so 10/60 = 0.167 units.
    const Case cases[] = {
        {1000.0f, 0.0f, 0.4f},               // a long step is cut to 0.4
        {6.0f, 0.0f, 0.1f},                  // below the cap
        {0.0f, 600.0f, dt * (600.0f * dt)},  // the same every frame: no speed carried over
    };
    for (const auto& c : cases) {
        SetFalling(c.startSpeed, c.acceleration);
        BaseBlockContainer* falling = Drop(1);
        Engine::Runtime::Step();
        const float first = Y(falling);
        // The second step must cover the same distance as the first. If speed were carried over,
        // the accelerating case would move about 0.333 here instead of 0.167.
        Engine::Runtime::Step();
        EXPECT_NEAR(7.5f - first, c.step, 1e-4f) << c.startSpeed << "/" << c.acceleration;
        EXPECT_NEAR(first - Y(falling), c.step, 1e-4f) << c.startSpeed << "/" << c.acceleration;
        // Containers of earlier cases stay on the board, so each is taken out of the falling state
        // before the next case steps the engine again.
        falling->currentState = BaseBlockContainer::State::Idling;
    }
}

TEST_F(FallingTest, LandsOnRowZeroOrOnTopOfTheColumnAndReportsOnce) {
    MakeBoard(3, 8);
    // 30/60 = 0.5 exceeds the frame cap, so each frame moves 0.4. The floor is 7.5 away, about 19
    // frames, well inside the limit of 120.
    SetFalling(30.0f, 0.0f);
    EventLog log;
    log.Listen(Events::BLOCK_LANDING);
    // A plain object without a container is enough to occupy a node, since the landing test here
    // depends on `g` being set. Rows 0 and 1 are filled, which leaves row 2 as the landing row.
    Engine::GameObject* marker = Engine::GameObject::Create("resting");
    Node(2, 0)->g = marker;
    Node(2, 1)->g = marker;

    BaseBlockContainer* toFloor = Drop(0);
    BaseBlockContainer* toStack = Drop(2);
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return log.names.size() == 2; }, 120));

    EXPECT_EQ(toFloor->transform()->position(), Node(0, 0)->Get3DPosition());
    // The z coordinate follows the row, so row 2 of column 2 is at (2, 2, 2).
    EXPECT_EQ(toStack->transform()->position(), (Engine::Vector3{2, 2, 2}));
    // The container over the stack has only 5.5 units to fall and lands first, although it was
    // dropped second. The payloads are therefore matched by container and not by drop order.
    for (size_t i = 0; i < 2; ++i) {
        auto landed = std::any_cast<BlockContainerLanded>(log.payloads[i]);
        if (landed.blockContainer == toFloor)
            EXPECT_EQ(landed.gridNode, Node(0, 0));
        else
            EXPECT_EQ(landed.gridNode, Node(2, 2));
    }
    EXPECT_EQ(toFloor->currentState, BaseBlockContainer::State::Idling);
    // Claiming the node is the level controller's job.
    EXPECT_EQ(Node(0, 0)->g, nullptr);
    EXPECT_EQ(Node(2, 2)->g, nullptr);

    // Extra frames after both landings show that a landed container neither reports again nor
    // drifts.
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(log.names.size(), 2u);
    EXPECT_EQ(toFloor->transform()->position(), Node(0, 0)->Get3DPosition());
}

TEST_F(FallingTest, FallAfterMergeClosesAWholeColumnInOnePass) {
    MakeBoard(2, 6);
    std::vector<BaseBlockContainer*> column;
    for (int y = 0; y < 5; ++y)
        column.push_back(Place(Content({Jelly(Red, {{0, 0}})}), 0, y));
    BaseBlockContainer* neighbour = Place(Content({Jelly(Blue, {{0, 0}})}), 1, 0);
    // Rows 0 and 2 were merged away.
    Node(0, 0)->g = nullptr;
    Node(0, 2)->g = nullptr;
    // The nodes have already let go of these two objects, so the pass below cannot reach a
    // recycled container through `g`.
    Engine::ObjectPool::Recycle(column[0]->gameObject());
    Engine::ObjectPool::Recycle(column[2]->gameObject());

    // The fall pass: rows from the bottom, columns from the left.
    std::vector<float> waits;
    // Going upwards matters: row 1 drops to row 0 first, which lets row 3 drop to row 1 and then
    // row 4 to row 2. From the top, row 4 would still find row 3 occupied beneath it. Containers
    // only move to rows already visited, so none is handled twice.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 2; ++x)
            if (GridNode* n = Node(x, y); n->g)
                waits.push_back(n->GetBlockContainer()->CheckAndFallToNewGridNode());
    // The wait does not depend on the distance: row 1 falls one row, rows 3 and 4 fall two, and
    // all report 0.2. A container with nowhere to fall reports 0.
    EXPECT_EQ(waits, (std::vector<float>{0.0f, 0.2f, 0.2f, 0.2f}));  // neighbour, rows 1, 3, 4

    // The board's books change at once; the move follows.
    EXPECT_EQ(Node(0, 0)->g, column[1]->gameObject());
    EXPECT_EQ(Node(0, 1)->g, column[3]->gameObject());
    EXPECT_EQ(Node(0, 2)->g, column[4]->gameObject());
    EXPECT_EQ(Node(0, 3)->g, nullptr);
    EXPECT_EQ(Node(0, 4)->g, nullptr);
    EXPECT_EQ(Node(1, 0)->g, neighbour->gameObject());
    const std::string id = column[4]->FallingTweenId();
    EXPECT_EQ(id, "falling_" + std::to_string(column[4]->GetInstanceID()));
    EXPECT_TRUE(Engine::DOTween::IsTweening(id));

    RunSeconds(0.2f);
    EXPECT_FALSE(Engine::DOTween::IsTweening(id));
    EXPECT_EQ(column[1]->transform()->position(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(column[3]->transform()->position(), (Engine::Vector3{0, 1, 1}));
    EXPECT_EQ(column[4]->transform()->position(), (Engine::Vector3{0, 2, 2}));
}

TEST_F(FallingTest, EaseOfTheFallStartsSlow) {
    MakeBoard(1, 3);
    BaseBlockContainer* c = Place(Content({Jelly(Red, {{0, 0}})}), 0, 2);
    ASSERT_FLOAT_EQ(c->CheckAndFallToNewGridNode(), 0.2f);
    // 7 frames are 0.117 s, or 58% of the move. Squared, that is 34% of two rows, so y is about
    // 1.32; a linear move would already be at about 0.83 and fail the first check.
    Engine::Runtime::RunFrames(7);  // a little past half the move
    // In-quad: past half the time, still less than half the way (2 rows).
    EXPECT_GT(Y(c), 1.0f);
    EXPECT_LT(Y(c), 2.0f);
}

// --- animations ------------------------------------------------------------------

namespace {
class AnimationTest : public BoardFixture {};
}  // namespace

TEST_F(AnimationTest, BounceDipsAndComesBackEvenWhenRestarted) {
    MakeBoard(1, 3);
    BaseBlockContainer* c = Place(Content({Jelly(Red, {{0, 0}})}), 0, 1);
    EXPECT_FLOAT_EQ(c->PlayBounceAnimation(), 0.2f);
    EXPECT_TRUE(Engine::DOTween::IsTweening("bounce_" + std::to_string(c->GetInstanceID())));
    Engine::Runtime::RunFrames(7);
    EXPECT_LT(c->transform()->position().y, 0.95f);
    // The restart happens below the resting height. The bounce must still return to y = 1, not to
    // the dipped position it was restarted from.
    c->PlayBounceAnimation();  // a second landing while still dipping
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(c->transform()->position().y, 1.0f);
}

TEST_F(AnimationTest, ResolveAnimationGrowsToTheBlockSize) {
    BaseBlockContainer* c = Spawn(Content({Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 1}})}));
    // Starting from a uniform scale makes sure the final size comes from the animation and not
    // from the spawn.
    for (BaseBlock* b : c->blocks)
        b->transform()->SetLocalScale({1, 1, 1});
    EXPECT_FLOAT_EQ(c->PlayResolveAnimation(), 0.2f);
    EXPECT_TRUE(
        Engine::DOTween::IsTweening("animREslove" + std::to_string(c->blocks[0]->GetInstanceID())));
    RunSeconds(0.2f);
    // Two jellies on opposite corners each spread along their own row, so both end up two quarters
    // wide and one high.
    for (BaseBlock* b : c->blocks)
        EXPECT_EQ(b->transform()->localScale(), (Engine::Vector3{2, 1, 1}));
    BaseBlockContainer* empty = Spawn(Content({}));
    EXPECT_FLOAT_EQ(empty->PlayResolveAnimation(), 0.0f);
}

TEST_F(AnimationTest, MergeSquashesLiftsAndFliesToTheCentreThenHides) {
    MakeBoard(2, 2);
    BaseBlockContainer* c = Place(Content({Jelly(Red, {{0, 0}}), Jelly(Blue, {{1, 1}})}), 1, 1);
    auto* jelly = static_cast<JellyBlock*>(c->groupBlockJelly->bottomLeft);
    jelly->mergingTime = 0.4f;
    jelly->mergingOffset = {0.5f, 0.25f};
    const Engine::Vector3 centre{0.25f, 0.5f, 0.0f};
    // Taken before the animation starts, because the merge shrinks the block to a tenth of this
    // scale.
    const Engine::Vector3 scale = jelly->transform()->localScale();

    EXPECT_TRUE(jelly->IsPhysicActive());
    EXPECT_FLOAT_EQ(jelly->PlayMergingAnimation(centre, -1.0f, 1.2f), 0.4f);
    EXPECT_FALSE(jelly->IsPhysicActive());
    EXPECT_TRUE(Engine::DOTween::IsTweening("do_offset_" + std::to_string(jelly->GetInstanceID())));
    // Half of the 0.4 s has passed: the body offset is at its peak, 0.5 * 1.2 = 0.6 across and
    // 0.25 * 1.2 = 0.3 up, and the block is lifted to z = -1 but still visible.
    RunSeconds(0.2f);
    EXPECT_NEAR(jelly->bodyOffset.x, -0.6f, 0.02f);  // left, by offset x times the scale
    EXPECT_NEAR(jelly->bodyOffset.y, 0.3f, 0.02f);
    EXPECT_NEAR(jelly->transform()->localPosition().z, -1.0f, 0.02f);
    EXPECT_TRUE(jelly->gameObject()->activeSelf());

    RunSeconds(0.2f);
    EXPECT_FALSE(jelly->gameObject()->activeSelf());
    EXPECT_NEAR(jelly->transform()->position().x, centre.x, 1e-4f);
    EXPECT_NEAR(jelly->transform()->position().y, centre.y, 1e-4f);
    EXPECT_NEAR(jelly->transform()->localScale().x, scale.x * 0.1f, 1e-4f);
    EXPECT_NEAR(jelly->bodyOffset.x, 0.0f, 1e-4f);

    // The block object comes back whole when its container is loaded again.
    c->LoadData(Content({Jelly(Green, {{0, 0}})}));
    // `jelly` still points at the same block object, so its scale, position, physics and active
    // flag must all recover from the merge. As the only block it now covers all four quarters,
    // hence the scale of 2 by 2.
    c->Resolve();
    c->ForceAllBlockUpdateScale();
    EXPECT_TRUE(jelly->gameObject()->activeSelf());
    EXPECT_TRUE(jelly->IsPhysicActive());
    EXPECT_EQ(jelly->transform()->localScale(), (Engine::Vector3{2, 2, 1}));
    EXPECT_EQ(jelly->transform()->localPosition().x, -0.5f);
    EXPECT_EQ(jelly->face->transform()->localPosition(), (Engine::Vector3{0.25f, 0.25f, -0.1f}));
}
