// A note of where a transform stands must notice every change that can move it in
// the world, up to the root, and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/transform_stamp.h"

using namespace Engine;

namespace {
// Holds a small tree that Build can make again from nothing. The tests work through the five
// pointers, which are valid only until the next reset.
class TransformStampTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { Runtime::Reset(); }
    // root > parent > child, and beside the parent its twin (the same local values)
    // and a sibling branch.
    void Build() {
        Runtime::Reset();
        root = GameObject::Create("root")->transform();
        parent = GameObject::Create("parent", root)->transform();
        child = GameObject::Create("child", parent)->transform();
        twin = GameObject::Create("twin", root)->transform();
        sibling = GameObject::Create("sibling", root)->transform();
        root->SetLocalPosition({1, 2, 3});
        parent->SetLocalScale({2, 2, 1});
        // With equal local values here, moving the child from parent to twin changes no number on
        // the way up, only which transform is its parent.
        twin->SetLocalScale({2, 2, 1});
        child->SetLocalPosition({0.5f, 0, 0});
    }
    Transform* root = nullptr;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* twin = nullptr;
    Transform* sibling = nullptr;
};
}  // namespace

TEST_F(TransformStampTest, SameOnlyWhileNothingUpTheTreeChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool same;
    };
    // These lambdas reach the tree through the fixture, not through copied pointers, so they act
    // on the tree that Build has just made for their case.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"set to the values it has",
         [&] {
             parent->SetLocalScale({2, 2, 1});
         },
         true},
        {"own position",
         [&] {
             child->SetLocalPosition({0.5f, 0.25f, 0});
         },
         false},
        {"parent rotation",
         [&] {
             parent->SetLocalEulerAngles({0, 0, 10});
         },
         false},
        {"root scale",
         [&] {
             root->SetLocalScale({1, 1, 0.5f});
         },
         false},
        {"zero turned into minus zero",
         [&] {
             // 0.0f == -0.0f is true, so this case fails if the values are compared with == alone.
             child->SetLocalPosition({0.5f, -0.0f, 0});
         },
         false},
        {"moved under the twin parent", [&] { child->SetParent(twin, false); }, false},
        {"moved to the scene root", [&] { child->SetParent(nullptr, false); }, false},
    };
    for (const Case& c : cases) {
        Build();
        TransformStamp stamp;
        EXPECT_FALSE(stamp.Retake(child)) << "nothing noted yet";
        EXPECT_TRUE(stamp.Retake(child)) << "noted, unchanged";
        // Done in every case, so the two cases that expect "same" also prove that a sibling's
        // change is ignored.
        sibling->SetLocalScale({3, 1, 1});  // a branch beside it never counts
        c.change();
        // Retake compares and notes in one call, so its answer refers to the previous call and the
        // next one starts from the new place.
        EXPECT_EQ(stamp.Retake(child), c.same) << c.what;
        EXPECT_TRUE(stamp.Retake(child)) << c.what << ": the new place is noted";
        stamp.Clear();
        EXPECT_FALSE(stamp.Retake(child)) << "forgotten";
    }
}

TEST_F(TransformStampTest, ATreeTooDeepToNoteIsNeverTheSame) {
    Transform* at = child;
    // Twenty more levels under root, parent and child make a chain of 23 transforms. Such a chain
    // must answer "changed" on each call, as a partial note could miss a move further up.
    for (int i = 0; i < 20; ++i)
        at = GameObject::Create("deeper", at)->transform();
    TransformStamp stamp;
    EXPECT_FALSE(stamp.Retake(at));
    EXPECT_FALSE(stamp.Retake(at));
    EXPECT_FALSE(stamp.Retake(nullptr));
    EXPECT_TRUE(stamp.Retake(nullptr)) << "no transform, noted as such";
}
