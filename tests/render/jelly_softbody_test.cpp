// The soft-body point and what follows it: rest, the distance constraint, the
// maximum distance, the leaf swing, the body's top offset and its listeners.
#include <gtest/gtest.h>

#include <cmath>

#include "board/looks/jelly_renderers.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/transform.h"

using namespace Engine;
using namespace Tavo::Features::GamePlay;

namespace {
class SoftBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Physics::SetGravity({0, 0, 0});
    }
    void TearDown() override {
        Physics::SetGravity({0, -9.81f, 0});
        Runtime::Reset();
    }
    template <class T>
    T* Make(Vector3 at) {
        GameObject* go = GameObject::Create("soft");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<T>();
        s->damping = 0.0f;
        return s;
    }
};

// Records every point handed to the follower hook.
class RecordingSoftBody : public PbdSoftBody {
public:
    std::vector<Vector3> points;
    void UpdateVirtualPosition(Vector3 p) override { points.push_back(p); }
};
}  // namespace

TEST_F(SoftBodyTest, RestsOnItsAnchorWithoutGravity) {
    auto* s = Make<RecordingSoftBody>({2, 3, 1});
    s->offset = {0.5f, 0.0f, 0.0f};
    s->transform()->SetLocalScale({2, 1, 1});  // the offset is divided by the scale
    s->Init();
    EXPECT_EQ(s->virtualPosition(), (Vector3{2.25f, 3, 1}));
    for (int i = 0; i < 5; ++i)
        s->Step(0.02f);
    EXPECT_EQ(s->virtualPosition(), (Vector3{2.25f, 3, 1}));
    EXPECT_EQ(s->velocity(), (Vector3{}));
    ASSERT_EQ(s->points.size(), 5u);
    EXPECT_EQ(s->points.back(), s->virtualPosition());
}

TEST_F(SoftBodyTest, EachStepRemovesItsShareOfTheDistanceThenClampsToTheMaximum) {
    struct Case {
        float push;  // starting distance to the right of the anchor
        float maxDistance;
        float expected;  // distance after one step (no velocity, no gravity)
    };
    const Case cases[] = {
        {0.1f, 0.2f, 0.1f * (1.0f - 0.25f)},  // inside: a quarter of the distance goes
        {1.0f, 0.2f, 0.2f},                   // far out: exactly the maximum
        {0.3f, 0.2f, 0.2f},                   // 0.225 after the constraint, then clamped
        {0.0f, 0.0f, 0.0f},                   // on the anchor, nothing to clamp
    };
    for (const Case& c : cases) {
        auto* s = Make<RecordingSoftBody>({0, 0, 0});
        s->mass = 1.0f;
        s->stiffness = 0.25f;
        s->maxDistance = c.maxDistance;
        s->Init();
        s->SetVirtualPosition({c.push, 0, 0});
        s->Step(0.02f);
        EXPECT_NEAR(s->virtualPosition().x, c.expected, 1e-5) << c.push;
        EXPECT_NEAR((s->virtualPosition() - s->Anchor()).magnitude(), c.expected, 1e-5);
        EXPECT_FALSE(std::isnan(s->velocity().x));
    }
}

TEST_F(SoftBodyTest, GravityAndMovementPullThePointBehindWithinTheMaximum) {
    Physics::SetGravity({0, -9.81f, 0});
    auto* s = Make<RecordingSoftBody>({0, 0, 0});
    s->gravityScale = 1.0f;
    s->stiffness = 0.1f;
    s->maxDistance = 0.2f;
    s->Init();
    for (int i = 0; i < 200; ++i) {
        s->transform()->SetPosition({0.05f * i, 0, 0});  // moving right
        s->Step(0.02f);
        ASSERT_LE((s->virtualPosition() - s->Anchor()).magnitude(), 0.2f + 1e-5f) << i;
    }
    EXPECT_LT(s->virtualPosition().y, 0.0f);           // sags
    EXPECT_LT(s->virtualPosition().x, s->Anchor().x);  // trails
}

TEST_F(SoftBodyTest, LeafSwingFollowsTheArcCosineAndNeverTurnsToNan) {
    struct Case {
        float dx;
        float expected;
    };
    // maxDistance 0.2, volume 1: acos(dx / 0.2) in degrees minus 90.
    const Case cases[] = {
        {0.0f, 0.0f}, {0.1f, -30.0f}, {-0.1f, 30.0f}, {0.2f, -90.0f}, {0.25f, -90.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LeafRenderer::SwingDegrees(c.dx, 0.2f, 1.0f), c.expected, 1e-3) << c.dx;

    auto* leaf = Make<LeafRenderer>({0, 0, 0});
    leaf->leafTransform = leaf->transform();
    leaf->maxDistance = 0.2f;
    leaf->UpdateVirtualPosition({0.1f, 0, 0});
    EXPECT_NEAR(leaf->transform()->localEulerAngles().z, 330.0f, 1e-2);
}

TEST_F(SoftBodyTest, BodyOffsetMovesTheFaceAndReachesMaterialAndListeners) {
    GameObject* block = GameObject::Create("block");
    block->transform()->SetPosition({1, 2, 3});
    auto* body = block->AddComponent<MeshRenderer>();
    auto* soft = block->AddComponent<JellyBlockRenderer>();
    GameObject* face = GameObject::Create("face", block->transform());
    soft->meshRenderer = body;
    soft->face = face;
    std::vector<Vector3> heard;
    int id = soft->AddOffsetListener([&](Vector3 o) { heard.push_back(o); });

    soft->UpdateVirtualPosition({1.1f, 1.95f, 3.0f});
    EXPECT_NEAR(face->transform()->position().x, 1.1f, 1e-5);
    EXPECT_NEAR(face->transform()->position().y, 1.95f, 1e-5);
    EXPECT_NEAR(face->transform()->position().z, 3.0f - 0.7f, 1e-5);
    Vector4 top = body->material().GetVector(JellyBlockRenderer::kTopOffset);
    EXPECT_NEAR(top.x, 0.1f, 1e-5);
    EXPECT_EQ(top.y, 0.0f);
    EXPECT_NEAR(top.z, -0.05f, 1e-5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, -0.05f, 1e-5);
    EXPECT_EQ(heard[0].z, 0.0f);
    // The body's material is its own copy: other bodies keep theirs.
    auto shared = std::make_shared<Material>("jelly");
    auto* other = GameObject::Create("other")->AddComponent<MeshRenderer>();
    other->SetSharedMaterial(shared);
    body->SetSharedMaterial(shared);
    soft->SetOffset(0.3f, 0.0f);
    EXPECT_EQ(shared->GetVector(JellyBlockRenderer::kTopOffset), (Vector4{}));

    // DoOffset animates through the listeners to the target; the merge uses it with
    // the wobble switched off (which would otherwise pull the offset back each step).
    soft->SetEnabled(false);
    soft->RemoveOffsetListener(id);
    heard.clear();
    soft->AddOffsetListener([&](Vector3 o) { heard.push_back(o); });
    soft->DoOffset({0.0f, 0.2f}, 0.2f);
    Runtime::RunFrames(20);
    ASSERT_GT(heard.size(), 3u);
    EXPECT_NEAR(heard.back().x, 0.0f, 1e-4);
    EXPECT_NEAR(heard.back().y, 0.2f, 1e-4);
}

// Listeners may leave or join while an offset is being told (the offset is told
// every physics step without copying the list): the one leaving still finishes,
// a newcomer first hears the next offset.
TEST_F(SoftBodyTest, OffsetListenersMayLeaveAndJoinWhileHearing) {
    auto* soft = GameObject::Create("block")->AddComponent<JellyBlockRenderer>();
    int heardBySelfRemover = 0, heardByNewcomer = 0, heardByLast = 0;
    int self = 0;
    self = soft->AddOffsetListener([&](Vector3) {
        ++heardBySelfRemover;
        soft->RemoveOffsetListener(self);
        soft->AddOffsetListener([&](Vector3) { ++heardByNewcomer; });
    });
    soft->AddOffsetListener([&](Vector3) { ++heardByLast; });
    soft->SetOffset(0.1f, 0.0f);
    EXPECT_EQ(heardBySelfRemover, 1);
    EXPECT_EQ(heardByNewcomer, 0);
    EXPECT_EQ(heardByLast, 1);
    soft->SetOffset(0.2f, 0.0f);
    EXPECT_EQ(heardBySelfRemover, 1);
    EXPECT_EQ(heardByNewcomer, 1);
    EXPECT_EQ(heardByLast, 2);
}

namespace {
// Records, for each step, whether it said it repeats the one before.
class RepeatRecordingSoftBody : public PbdSoftBody {
public:
    RepeatRecordingSoftBody() { m_NotesPlacement = true; }
    std::vector<bool> repeats;
    void UpdateVirtualPosition(Vector3) override { repeats.push_back(repeatsLastStep()); }
};
}  // namespace

// Followers skip rewriting what a repeated step would write again: a step may only
// say so with the same point and nothing above the body changed, not even where
// the point stays put.
TEST_F(SoftBodyTest, AStepRepeatsTheLastOnlyWithTheSamePointAndTheTreeStandingStill) {
    GameObject* block = GameObject::Create("block");
    auto* s =
        GameObject::Create("soft", block->transform())->AddComponent<RepeatRecordingSoftBody>();
    s->Init();
    s->Step(0.02f);                                // nothing before it
    s->Step(0.02f);                                // at rest: the same point
    block->transform()->SetLocalScale({1, 1, 2});  // the point stays, the block changed
    s->Step(0.02f);
    s->Step(0.02f);
    s->SetVirtualPosition({0.1f, 0, 0});  // pushed: the point moves
    s->Step(0.02f);
    EXPECT_EQ(s->repeats, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_FALSE(s->repeatsLastStep()) << "only while a step tells its followers";
}
