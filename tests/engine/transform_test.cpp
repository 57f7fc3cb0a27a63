/*
 * Checks the conversions between local and world space, the lookup by name path and the refreshing
 * of stored world values. The tests build small hierarchies, change them through the setters and
 * compare the getters with values worked out by hand or from the locals alone. Re-parenting
 * matters throughout: with one argument, or with true, it keeps the world place, and with false it
 * keeps the local values.
 */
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

// Compares by component with a small tolerance, because rotations bring rounding errors that an
// exact comparison would not accept.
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
    // Scaled by 2 this is (2,0,0), turned by 90 degrees (0,2,0), and with the parent's position
    // added (5,2,0).
    child->SetLocalPosition({1, 0, 0});

    ExpectNear(child->position(), {5, 2, 0}, "local (1,0,0) is 2 up from the parent");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "scales multiply");
    ExpectNear(child->eulerAngles(), {0, 0, 90}, "rotations compose");
    ExpectNear(parent->InverseTransformPoint({5, 2, 0}), {1, 0, 0}, "inverse");
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 1, 0}, "directions ignore scale");

    // The way back: minus the parent's position it is (-2,0,0), turned back by 90 degrees (0,2,0),
    // and divided by the scale (0,1,0).
    child->SetPosition({3, 0, 0});
    ExpectNear(child->localPosition(), {0, 1, 0}, "world to local");
    child->Translate({1, 0, 0}, Space::World);
    ExpectNear(child->position(), {4, 0, 0}, "world translate");
    // The step is one world unit along the turned axis, not two: the parent's scale does not
    // stretch it.
    child->Translate({1, 0, 0});  // own axes: the child inherits the 90 degree turn
    ExpectNear(child->position(), {4, 1, 0}, "self translate");

    EXPECT_EQ(child->root(), parent);
    EXPECT_TRUE(child->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(child));
    child->SetParent(nullptr);
    ExpectNear(child->position(), {4, 1, 0}, "un-parenting keeps the world position");
    ExpectNear(child->localScale(), {2, 2, 2}, "and the world scale");
    // The roles are now swapped, so the last call would close a loop. A walk up through parent()
    // would then never reach a null parent.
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
    // A second "b", directly under the root and created after "a". A search that went into the
    // children of "a" first would return the wrong one.
    GameObject::Create("b", root);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a"), a);
    EXPECT_EQ(root->Find("b")->parent(), root) << "direct children only";
    EXPECT_EQ(root->Find("a/c"), nullptr);
    EXPECT_EQ(root->Find("x/b"), nullptr);
}

// World values are kept between changes: every change above a transform, however
// far up and whether or not the transforms between were ever asked, reaches it.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other", root)->transform();
    leaf->SetLocalPosition({1, 2, 3});
    // The world values worked out from the locals alone, nothing kept.
    auto expectFresh = [&](const char* what) {
        // Needs a leaf that has a parent. Position is checked through the parent's own conversion,
        // while rotation and scale are multiplied up from the locals.
        Transform* up = leaf->parent();
        ExpectNear(leaf->position(), up->TransformPoint(leaf->localPosition()), what);
        Quaternion r = leaf->localRotation();
        Vector3 s = leaf->localScale();
        for (Transform* t = up; t; t = t->parent()) {
            // The ancestor goes on the left, since its turn is applied after the one below it.
            // Swapping the factors would give another rotation once the axes differ.
            r = t->localRotation() * r;
            s = Vector3::Scale(t->localScale(), s);
        }
        ExpectNear(leaf->rotation() * Vector3{1, 0, 0}, r * Vector3{1, 0, 0}, what);
        ExpectNear(leaf->lossyScale(), s, what);
    };
    struct Change {
        const char* what;
        // A plain function pointer cannot capture anything, so the four transforms are passed in.
        void (*apply)(Transform* root, Transform* mid, Transform* leaf, Transform* other);
        bool worldPlaceStays = false;
    };
    // The changes add up in this order: "its new parent turns" needs the leaf already under other,
    // and the step after the move back needs it under mid again.
    const Change changes[] = {
        {"the root moves",
         [](Transform* r, Transform*, Transform*, Transform*) {
             r->SetPosition({4, 0, 0});
         }},
        {"the middle turns",
         [](Transform*, Transform* m, Transform*, Transform*) {
             m->SetLocalEulerAngles({0, 0, 90});
         }},
        {"the root scales",
         [](Transform* r, Transform*, Transform*, Transform*) {
             r->SetLocalScale({2, 3, 1});
         }},
        {"the leaf itself moves",
         [](Transform*, Transform*, Transform* l, Transform*) {
             l->Translate({0, 1, 0});
         }},
        {"the leaf moves under another, its locals kept",
         [](Transform*, Transform*, Transform* l, Transform* o) { l->SetParent(o, false); }},
        {"its new parent turns",
         [](Transform*, Transform*, Transform*, Transform* o) {
             o->SetRotation(Quaternion::Euler({0, 0, 45}));
         }},
        {"the root moves again",
         [](Transform* r, Transform*, Transform*, Transform*) {
             r->SetLocalPosition({-1, 5, 2});
         }},
        {"the leaf moves back, its world place kept",
         [](Transform*, Transform* m, Transform* l, Transform*) { l->SetParent(m, true); }, true},
        {"the old parent moves",
         [](Transform*, Transform*, Transform*, Transform* o) {
             // The leaf no longer hangs under this transform, so its world place must not follow.
             o->SetLocalPosition({9, 9, 9});
         }},
    };
    expectFresh("at the start");
    for (const Change& change : changes) {
        // This is also the reference for the step that re-parents with the world place kept.
        Vector3 before = leaf->position();  // kept from here on
        change.apply(root, mid, leaf, other);
        expectFresh(change.what);
        if (change.worldPlaceStays) ExpectNear(leaf->position(), before, change.what);
    }
}
