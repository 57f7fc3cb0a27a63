// Particle bursts and the board's effect configuration: particles fly, fall and
// die after their lifetime; they never draw from the game's shared random
// sequence; each jelly colour has its explosion, with the first as the fallback;
// the board's effect requests become one-shot copies that go back to the pool
// after real seconds and burst again when reused.
#include <gtest/gtest.h>

#include "board/board_effects.h"
#include "board/looks/board_looks.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"

using namespace Engine;
using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::JellyType;

namespace {
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override {
        InstallBoardEffectParticles(nullptr);
        Runtime::Reset();
    }
};
}  // namespace

TEST_F(ParticlesTest, BurstsDieAfterTheirLifetimeWithoutTouchingTheSharedRandomSequence) {
    Random::InitState(42);
    uint32_t expected = Random::NextUInt();
    Random::InitState(42);

    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->burst.count = 30;
    ps->burst.lifetimeMin = 0.4f;
    ps->burst.lifetimeMax = 0.5f;
    ps->burst.speedMin = ps->burst.speedMax = 0.0f;
    ps->burst.gravity = {0, -10};
    ps->burst.drag = 0.0f;
    ps->burst.startRadius = 0.0f;
    Runtime::Step();  // Start emits the burst
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(Random::NextUInt(), expected) << "effects must not shift the game's random numbers";

    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Simulate(0.35f);  // 0.55 s: every particle is past its lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticlesTest, EveryColourHasItsExplosionAndOthersFallBackToTheFirst) {
    auto config = CreateDefaultParticleConfig();
    ASSERT_EQ(config->jellyExplosions.size(), 22u);  // Default, twenty colours, rainbow
    struct Case {
        int colour;
        int expectedIndex;
    };
    const Case cases[] = {{0, 0}, {5, 5}, {20, 20}, {21, 21}, {22, 0}, {-1, 0}, {99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(config->GetJellyExplosion(static_cast<JellyType>(c.colour)),
                  &config->jellyExplosions[c.expectedIndex])
            << c.colour;
    Tavo::ParticleConfig empty;
    EXPECT_EQ(empty.GetJellyExplosion(JellyType::Color1), nullptr);
}

TEST_F(ParticlesTest, BoardEffectRequestsBecomePooledCopiesGoneAfterRealSeconds) {
    InstallBoardEffectParticles(CreateDefaultParticleConfig());
    Time::SetTimeScale(0.0f);  // a paused game still cleans its effects up
    SpawnBoardEffect({BoardEffect::IceExplosion, {2, 3, 4}, 1.5f, JellyType::Default});
    SpawnBoardEffect({BoardEffect::JellyExplosion, {1, 1, 0}, 1.5f, JellyType::Color4});
    auto live = [] { return FindObjectsOfType<ParticleSystem>().size(); };
    EXPECT_EQ(live(), 2u);
    ParticleSystem* first = FindObjectsOfType<ParticleSystem>()[0];
    EXPECT_FLOAT_EQ(first->transform()->position().x, 2.0f);
    EXPECT_LT(first->transform()->position().z, 0.0f);  // drawn in front of the board
    Runtime::RunFrames(60);                             // one second
    EXPECT_EQ(live(), 2u);
    Runtime::RunFrames(40);
    EXPECT_EQ(live(), 0u);
    Time::SetTimeScale(1.0f);

    // The copies went back to the pool: the next splash of a colour reuses its copy,
    // which bursts again in full where it was asked for, from the next frame on.
    ParticleSystem* splash = nullptr;
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>(true))
        if (ps->burst.count == 26) splash = ps;
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->particleCount(), 0);
    SpawnBoardEffect({BoardEffect::JellyExplosion, {-1, 2, 0}, 1.5f, JellyType::Color4});
    ASSERT_EQ(live(), 1u);
    EXPECT_EQ(FindObjectsOfType<ParticleSystem>()[0], splash);
    EXPECT_EQ(splash->particleCount(), 0);
    Runtime::Step();
    EXPECT_EQ(splash->particleCount(), 26);
    EXPECT_FLOAT_EQ(splash->transform()->position().x, -1.0f);
}
