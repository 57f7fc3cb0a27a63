// A jelly body's shape is asked for several times a frame and remembered between
// asks: whatever it is made from (its world position and scale, its material's top
// offset, whichever material it draws with) changes, the shape asked for next is
// the one worked out afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "board/looks/board_looks.h"
#include "board/looks/jelly_renderers.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/transform.h"

using namespace Engine;
using namespace Tavo::Features::GamePlay;

namespace {
class JellyBodyShapeTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

void ExpectSame(const JellyBodyRenderer::Shape& got, const JellyBodyRenderer::Shape& want) {
    EXPECT_EQ(got.centre, want.centre);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.offset, want.offset);
}

Vector4 Top(float x, float z) {
    return {x, 0.0f, z, 0.0f};
}
}  // namespace

TEST_F(JellyBodyShapeTest, RememberedShapeFollowsEverythingItIsMadeFrom) {
    GameObject* container = GameObject::Create("container");
    GameObject* block = GameObject::Create("block", container->transform());
    auto* body = block->AddComponent<JellyBodyRenderer>();
    auto shared = std::make_shared<Material>("jelly");
    shared->SetVector(JellyBlockRenderer::kTopOffset, Top(0.05f, 0.1f));
    body->SetSharedMaterial(shared);
    auto other = std::make_shared<Material>("other");
    other->SetVector(JellyBlockRenderer::kTopOffset, Top(-0.08f, -0.1f));
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"the shared material's offset",
         [&] { shared->SetVector(JellyBlockRenderer::kTopOffset, Top(0.1f, 0.2f)); }},
        {"its own copy's offset",
         [&] { body->material().SetVector(JellyBlockRenderer::kTopOffset, Top(-0.1f, 0.05f)); }},
        {"another shared material", [&] { body->SetSharedMaterial(other); }},
        {"its own copy refilled from it", [&] { body->material(); }},
        {"the block moves",
         [&] {
             block->transform()->SetLocalPosition({0.3f, -0.2f, 0.0f});
         }},
        {"the container moves",
         [&] {
             container->transform()->SetPosition({2.0f, 1.0f, 0.0f});
         }},
        {"the container scales",
         [&] {
             container->transform()->SetLocalScale({0.5f, 0.6f, 1.0f});
         }},
        {"the block squashes",
         [&] {
             block->transform()->SetLocalScale({1.2f, 0.8f, 1.0f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        (void)body->CurrentShape();  // remembered from here on
        change.apply();
        const Transform* t = body->transform();
        ExpectSame(body->CurrentShape(), body->ShapeAt(t->position(), t->lossyScale()));
    }
}

// Every way a material's values can change gives it a version it never had, and no
// two materials share one (a copy or an assignment included).
TEST_F(JellyBodyShapeTest, MaterialVersionChangesWithEveryValue) {
    Material m("m");
    const std::vector<std::function<void()>> setters = {
        [&] { m.SetColor(Color{1, 0, 0, 1}); }, [&] { m.SetSecondaryColor(Color{0, 1, 0, 1}); },
        [&] { m.SetFloat("_Rainbow", 1.0f); },  [&] { m.SetVector("_TopOffset", Top(1, 2)); },
        [&] { m = Material("again"); },
    };
    std::vector<uint64_t> seen{m.version()};
    for (const auto& set : setters) {
        set();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), m.version()), 0);
        seen.push_back(m.version());
    }
    Material copy(m);
    EXPECT_NE(copy.version(), m.version());
}
