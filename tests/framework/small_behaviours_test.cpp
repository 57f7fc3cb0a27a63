// AutoRotate and one-shot effects.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "framework/auto_rotate.h"
#include "framework/loop_frames.h"
#include "framework/particle_extensions.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {
class SmallBehavioursTest : public ::testing::Test {
protected:
    // Both ends reset the runtime because tests here finish with objects still in the scene and,
    // in two cases, with the time scale at 0. The frame counts below hold only when a test starts
    // with running time and an empty scene.
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
};
}  // namespace

TEST_F(SmallBehavioursTest, AutoRotateTurnsByDegreesPerSecondInItsSpace) {
    // A parent turned 90 degrees about y separates local from world axes.
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetEulerAngles({0, 90, 0});
    auto* local =
        GameObject::Create("local", parent->transform())->AddComponent<Tavo::AutoRotate>();
    auto* world =
        GameObject::Create("world", parent->transform())->AddComponent<Tavo::AutoRotate>();
    local->rotateVector = world->rotateVector = {0, 0, 45};
    world->rotateSpace = Tavo::spaceEnum::World;

    // 60 updates of 1/60 s make one second, so a rate of 45 degrees per second gives a turn of 45
    // degrees.
    Engine::Runtime::RunFrames(60);  // 60 updates of 1/60 s
    // The local angles leave out the parent's 90 degrees, so z alone carries the whole turn.
    Vector3 l = local->transform()->localEulerAngles();
    EXPECT_NEAR(l.z, 45.0f, 0.5f);
    Vector3 w = world->transform()->eulerAngles();
    // About the world z axis: the world rotation shows 45 degrees on z beside the 90 on y.
    Engine::Quaternion expected =
        Engine::Quaternion::Euler({0, 0, 45}) * Engine::Quaternion::Euler({0, 90, 0});
    // The expected rotation goes through the same quaternion to Euler conversion as the measured
    // one. One rotation can be written as several sets of angles, so typing the three numbers by
    // hand could fail on a correct result.
    Vector3 e = expected.eulerAngles();
    EXPECT_NEAR(w.x, e.x, 0.5f);
    EXPECT_NEAR(w.y, e.y, 0.5f);
    EXPECT_NEAR(w.z, e.z, 0.5f);

    // Half a second at full speed would add 22.5 degrees, far outside the tolerance of 0.5, so any
    // turning at scale 0 shows up.
    Engine::Time::SetTimeScale(0.0f);
    Engine::Runtime::RunFrames(30);
    EXPECT_NEAR(local->transform()->localEulerAngles().z, 45.0f, 0.5f) << "paused game time";
}

TEST_F(SmallBehavioursTest, SpawnedEffectGoesAfterRealTimeEvenWhilePaused) {
    // The prefab's function sets only a rotation and the spawn call passes only a position. The
    // copy must end up with both: y from the call and 30 degrees from the prefab.
    Engine::Prefab effect{"spark", [](GameObject& root) {
                              root.transform()->SetEulerAngles({0, 0, 30});
                          }};
    GameObject* copy = Tavo::ParticleExtensions::SpawnAutoDestroy(effect, {1, 2, 0}, 1.5f);
    ASSERT_NE(copy, nullptr);
    // The weak reference is taken while the copy lives. Once the effect is destroyed the raw
    // pointer must not be followed, so the later checks ask only this reference.
    Engine::WeakRef<GameObject> alive(copy);
    EXPECT_NEAR(copy->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 30.0f, 0.01f);

    Engine::Time::SetTimeScale(0.0f);
    Engine::Runtime::RunFrames(80);  // 1.33 s
    EXPECT_TRUE(alive);
    // 80 and 12 frames make 92, or 1.533 s, against the 90 frames of the lifetime. Both sides of
    // the limit keep a few frames of slack, so rounding in the summed time cannot flip the result.
    Engine::Runtime::RunFrames(12);  // past 1.5 s
    EXPECT_FALSE(alive);
    // A prefab without a build function yields no copy, and the caller gets null.
    EXPECT_EQ(Tavo::ParticleExtensions::SpawnAutoDestroy(Engine::Prefab{"none", {}}, {}, 1),
              nullptr);
}

TEST_F(SmallBehavioursTest, LoopFramesShowsTheNextImageAtItsRateAndWraps) {
    GameObject* o = GameObject::Create("flipbook");
    auto* renderer = o->AddComponent<Engine::SpriteRenderer>();
    auto* loop = o->AddComponent<Tavo::LoopFrames>();
    std::vector<Engine::SpritePtr> frames;
    for (const char* name : {"f0", "f1", "f2"})
        frames.push_back(Engine::MakeSprite(name, Engine::Mesh{}));
    renderer->SetSprite(frames[0]);
    loop->listFrames = frames;
    loop->fps = 10.0f;  // a new image every 6 frames of 1/60 s

    std::vector<std::string> shown;
    for (int i = 0; i < 19; ++i) {  // frame 1 starts it; changes at frames 7, 13 and 19
        Engine::Runtime::Step();
        const std::string name = renderer->sprite()->name;
        // Only changes are recorded, so six frames of the same image leave one entry. The final
        // list therefore shows the order of the images as well as the wrap, which needs the 19th
        // frame to appear.
        if (shown.empty() || shown.back() != name) shown.push_back(name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0"}));

    // The list is emptied while the component is running. Twelve frames would cover two changes at
    // this rate, so the step to the next image has to cope with a list of length zero.
    loop->listFrames.clear();
    Engine::Runtime::RunFrames(12);
    EXPECT_EQ(renderer->sprite()->name, "f0") << "an empty list changes nothing";
}

TEST_F(SmallBehavioursTest, LoopFramesFlipsAUIImageStretchingEachFrameToItsRect) {
    GameObject* o = GameObject::Create("spinner");
    auto* image = o->AddComponent<Engine::UI::Image>();
    auto* loop = o->AddComponent<Tavo::LoopFrames>();
    std::vector<Engine::SpritePtr> frames;
    // Each triangle starts at (10, 10) and is 3 high, so the drawn boxes measure 2 x 3 and 4 x 3.
    // The differing widths tell below which drawing is on show.
    for (float w : {2.0f, 4.0f}) {  // two drawings of different sizes, off the origin
        Engine::Mesh m;
        int a = m.AddVertex({10, 10, 0}, Engine::Color::white());
        int b = m.AddVertex({10 + w, 10, 0}, Engine::Color::white());
        int c = m.AddVertex({10, 13, 0}, Engine::Color::white());
        m.AddTriangle(a, b, c);
        frames.push_back(Engine::MakeSprite("f", std::move(m)));
    }
    loop->listFrames = frames;
    loop->fps = 10.0f;
    Engine::Runtime::RunFrames(7);  // started, then one change
    ASSERT_EQ(image->shape, Engine::UI::ImageShape::Sliced);
    ASSERT_TRUE(image->sprite);
    // The size comes from the extent of the vertices: 14 - 10 = 4 wide and 13 - 10 = 3 high.
    EXPECT_FLOAT_EQ(image->sprite->size.x, 4.0f);
    EXPECT_FLOAT_EQ(image->sprite->size.y, 3.0f);
    EXPECT_FLOAT_EQ(image->sprite->mesh.vertices[0].x, 0.0f) << "moved to the art box's origin";
    const auto* second = image->sprite.get();
    // Frame 13 wraps to the first drawing and frame 19 returns to the second. The same address at
    // that point proves that the converted sprite was kept for reuse.
    Engine::Runtime::RunFrames(6);
    EXPECT_FLOAT_EQ(image->sprite->size.x, 2.0f);  // wrapped to the first
    Engine::Runtime::RunFrames(6);
    EXPECT_EQ(image->sprite.get(), second) << "frames are built once, not per change";
}
