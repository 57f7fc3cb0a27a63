// Kept drawing with the screens over the board: each screen element keeps its own
// drawing and is drawn again only where something changed, and the frame kept from
// earlier frames still equals the same scene drawn from nothing, pixel for pixel:
// through play under the in-game screen, a popup popping in and out, a win with its
// confetti and the coins flying into the balance. The idle in-game screen over a
// wobbling board draws far less than the whole view.
#include <gtest/gtest.h>

#include <string>

#include "app/display.h"
#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/base_popup.h"
#include "screens/group_popup.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "support/frame_difference.h"
#include "support/temp_dir.h"

using namespace Tavo;

namespace {
constexpr int kWidth = 270, kHeight = 585;

class RetainedUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(m_dir.str());
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        std::string error;
        auto backend = App::CreateOffscreenDisplay(kWidth, kHeight, error);
        if (!backend) GTEST_SKIP() << error;
        Engine::Rendering::SetBackend(std::move(backend));
        Engine::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        ASSERT_TRUE(Engine::Rendering::OpenWindow(config, error)) << error;
        m_reference = App::CreateOffscreenDisplay(kWidth, kHeight, error);
        ASSERT_TRUE(m_reference && m_reference->CreateWindow(config, error)) << error;
        App::LoadGameScene({nullptr, /*boardLooks=*/true});
        Engine::Runtime::RunFrames(60);
        ui = Pool::Get<UIGroup>();
    }
    void TearDown() override {
        m_reference.reset();
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
        Engine::Debug::SetStderrEnabled(true);
    }

    // Runs frames and compares each kept frame with the whole redraw.
    void ExpectFramesMatch(int frames, const char* what) {
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step();
            Engine::Image kept, whole;
            ASSERT_TRUE(Engine::Rendering::backend().ReadPixels(kept));
            const long redrawn = Engine::Rendering::lastFrameStats().redrawnPixels;
            if (redrawn < kWidth * kHeight) ++m_partialFrames;
            m_leastRedrawn = std::min(m_leastRedrawn, redrawn);
            ASSERT_TRUE(Engine::Rendering::DrawWholeInto(*m_reference, whole));
            ASSERT_EQ(kept.pixels.size(), whole.pixels.size());
            std::string where;
            ASSERT_EQ(TestSupport::DifferingPixels(kept, whole, "kept_ui", where), 0u)
                << what << ", frame " << i << ": " << where;
        }
    }

    TestSupport::TempDir m_dir;
    std::unique_ptr<Engine::RenderBackend> m_reference;
    UIGroup* ui = nullptr;
    int m_partialFrames = 0;
    long m_leastRedrawn = kWidth * kHeight;
};

TEST_F(RetainedUITest, ScreensOverTheBoardMatchAWholeRedraw) {
    ExpectFramesMatch(20, "idle in-game screen");
    EXPECT_LT(m_leastRedrawn * 4, kWidth * kHeight) << "an idle screen redraws a small part";
    BasePopup* popup = ui->groupPopup->popupBuyHelperInGame;
    ASSERT_NE(popup, nullptr);
    popup->Show();
    ExpectFramesMatch(30, "popup popping in");
    popup->Hide();
    ExpectFramesMatch(24, "popup shrinking away");
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    ExpectFramesMatch(20, "confetti");
    Engine::Runtime::RunFrames(80);
    ScreenLevelWin* win = ui->GetScreenLevelWin();
    ASSERT_TRUE(win->IsShow);
    win->btnNext->Click();
    ExpectFramesMatch(50, "coins flying into the balance");
    EXPECT_GT(m_partialFrames, 60);
}
}  // namespace
