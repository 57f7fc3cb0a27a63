// A long session holds a bounded number of objects: the same levels played again
// and again, with the board's drawings on, end each round with exactly as many live
// objects as the first round did. The pools reach the most containers, effects and
// tie bands those levels need at once and are then only reused; anything a level
// leaves behind (an object not recycled, a drawing not taken down) adds up here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/object_pool.h"
#include "engine/runtime.h"
#include "framework/event_dispatcher.h"
#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "level_data/game_config.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

using namespace Tavo::Features::GamePlay;

class LongSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath(m_DataDir.str());
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Tavo::Features::Common::EventDispatcher::Clear();
        Engine::Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        m_Level.reset();
        Engine::Debug::SetStderrEnabled(true);
        Engine::ObjectPool::Clear();
        Engine::Runtime::Reset();
        Tavo::Features::Common::EventDispatcher::Clear();
        Engine::Application::SetPersistentDataPath("");
    }

    TestSupport::TempDir m_DataDir;
    std::unique_ptr<HeadlessLevel> m_Level;
};

}  // namespace

TEST_F(LongSessionTest, LevelsPlayedAgainAndAgainHoldABoundedNumberOfObjects) {
    const auto config = Tavo::GameConfig::Load(TestSupport::AssetsPath());
    ASSERT_TRUE(config);
    m_Level = std::make_unique<HeadlessLevel>(config, /*boardLooks=*/true);
    // Small and large boards, ice, wood and tie bands among them.
    const std::vector<int> levels = {3, 12, 22, 30};
    constexpr int kRounds = 4;
    std::vector<std::size_t> liveAfterRound;
    for (int round = 0; round < kRounds; ++round) {
        for (int level : levels) {
            PlayResult r =
                PlayLevel(*m_Level, level, 7u, Policy::Greedy, 400000, kBotFramesPerStep);
            ASSERT_TRUE(r.built) << "level " << level;
            ASSERT_FALSE(r.stuck) << "level " << level;
        }
        m_Level->Dispose();
        m_Level->Step(120);  // splashes and deferred destroys run out
        liveAfterRound.push_back(Engine::Object::LiveCount());
    }
    for (int round = 1; round < kRounds; ++round)
        EXPECT_EQ(liveAfterRound[round], liveAfterRound[0])
            << "round " << round + 1 << " ends with other than the first round's objects";
}
