#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/runtime.h"

using namespace Engine;

namespace {
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
}  // namespace

TEST_F(TransformTest, WorldAndLocalSpacesThroughARotatedScaledParent) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({5, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});  // x axis turns into y
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});

    ExpectNear(child->position(), {5, 2, 0}, "local (1,0,0) is 2 up from the parent");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "scales multiply");
    ExpectNear(child->eulerAngles(), {0, 0, 90}, "rotations compose");
    ExpectNear(parent->InverseTransformPoint({5, 2, 0}), {1, 0, 0}, "inverse");
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 1, 0}, "directions ignore scale");

    child->SetPosition({3, 0, 0});
    ExpectNear(child->localPosition(), {0, 1, 0}, "world to local");
    child->Translate({1, 0, 0}, Space::World);
    ExpectNear(child->position(), {4, 0, 0}, "world translate");
    child->Translate({1, 0, 0});  // own axes: the child inherits the 90 degree turn
    ExpectNear(child->position(), {4, 1, 0}, "self translate");

    EXPECT_EQ(child->root(), parent);
    EXPECT_TRUE(child->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(child));
    child->SetParent(nullptr);
    ExpectNear(child->position(), {4, 1, 0}, "un-parenting keeps the world position");
    ExpectNear(child->localScale(), {2, 2, 2}, "and the world scale");
    parent->SetParent(child);
    parent->SetParent(parent);  // onto itself: ignored
    child->SetParent(parent);   // under its own descendant: ignored
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(parent->parent(), child);
}

TEST_F(TransformTest, FindWalksNamePaths) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    GameObject::Create("b", root);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a"), a);
    EXPECT_EQ(root->Find("b")->parent(), root) << "direct children only";
    EXPECT_EQ(root->Find("a/c"), nullptr);
    EXPECT_EQ(root->Find("x/b"), nullptr);
}
