// The game's sounds on the real game scene, heard through a recording sound back
// end: clicks, merges, wins and losses sound; the settings' switch mutes them and is
// remembered; without a back end (every headless run) nothing opens a device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/gameplay_events.h"
#include "engine/audio.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "flow/game_settings.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"
#include "support/game_scene_test.h"

using namespace Tavo;
namespace G = EventList::GamePlay;

namespace {
struct Heard {
    std::vector<const Engine::AudioClip*> clips;
    int loops = 0;
    bool muted = false;
};

class RecordingBackend : public Engine::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<Heard> heard) : m_Heard(std::move(heard)) {}
    void Play(std::shared_ptr<const Engine::AudioClip> clip, float, bool loop) override {
        if (loop)
            ++m_Heard->loops;
        else if (!m_Heard->muted)
            m_Heard->clips.push_back(clip.get());
    }
    void StopLoops() override { m_Heard->loops = 0; }
    void SetMuted(bool muted) override { m_Heard->muted = muted; }

private:
    std::shared_ptr<Heard> m_Heard;
};

class SoundControllerTest : public TestSupport::GameSceneTest {
protected:
    void SetUp() override {
        Engine::Audio::SetBackend(std::make_unique<RecordingBackend>(heard));
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        Engine::Audio::SetBackend(nullptr);
        Engine::Audio::SetMuted(false);
    }
    size_t HeardAfter(const std::function<void()>& action) {
        const size_t before = heard->clips.size();
        action();
        Engine::Runtime::RunFrames(1);
        return heard->clips.size() - before;
    }
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(SoundControllerTest, WhatHappensIsHeardAndTheSwitchMutesIt) {
    EXPECT_EQ(heard->loops, 1) << "the tune plays";
    auto* inGame = Pool::Get<UIGroup>()->GetScreenInGame();
    EXPECT_EQ(HeardAfter([&] { inGame->btnRestart->OnClick(); }), 1u) << "a click";
    // Three blocks merging in one step make one, brighter, merge sound.
    EXPECT_EQ(HeardAfter([] {
                  for (int i = 0; i < 3; ++i)
                      Features::Common::EventDispatcher::RaiseEvent(
                          G::MERGED_JELLY_BLOCKS, Features::GamePlay::MergedJellyBlocks{});
              }),
              1u);
    EXPECT_GE(HeardAfter([] { EventController::RaiseEvent(G::LEVEL_LOSE); }), 1u);
    EXPECT_GE(HeardAfter([] { EventController::RaiseEvent(G::LEVEL_WIN); }), 1u);

    GameSettings::SetSoundOn(false);
    EXPECT_EQ(HeardAfter([&] { inGame->btnRestart->OnClick(); }), 0u);
    // Remembered: the next launch starts muted.
    KillAndRelaunch();
    EXPECT_TRUE(heard->muted);
    EXPECT_FALSE(GameSettings::IsSoundOn());
    GameSettings::SetSoundOn(true);
    EXPECT_FALSE(heard->muted);
}
}  // namespace
