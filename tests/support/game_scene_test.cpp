/*
 * Boots the game scene on a temporary data folder and listens to its events through one tap. Every
 * launch goes through Boot, which drops the old tap, resets the runtime, loads the scene and taps
 * again. State passes from one launch to the next through the data folder, while the event
 * counters live in the fixture and add up over relaunches.
 */
#include "support/game_scene_test.h"

#include <any>
#include <cstdlib>

#include "app/display.h"
#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "framework/pool.h"

namespace TestSupport {

void GameSceneTest::SetUp() {
    Engine::Application::SetPersistentDataPath(m_dir.str());
    std::string error;
    m_canShoot = Tavo::App::EnableScreenshots(error);
    Boot();
}

void GameSceneTest::TearDown() {
    Tavo::EventTap::Remove(m_Tap);
    Engine::Runtime::Reset();
    Engine::Application::SetPersistentDataPath("");
}

void GameSceneTest::Boot() {
    // The old tap goes first, so that it cannot count what the new launch raises in its first two
    // frames.
    Tavo::EventTap::Remove(m_Tap);
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/true});
    Engine::Runtime::RunFrames(2);
    namespace G = Tavo::EventList::GamePlay;
    m_Tap = Tavo::EventTap::Add([this](const Tavo::TappedEvent& e) {
        if (e.name == G::NEW_GAME) ++newGames;
        if (e.name == G::LEVEL_CONTINUE) ++continues;
        // The payload must hold exactly UsingHelperByUser, or any_cast throws.
        if (e.name == G::USE_HELPER_BY_USER && e.data)
            helpers.push_back(
                std::any_cast<Tavo::Features::GamePlay::UsingHelperByUser>(*e.data).helperType);
    });
}

void GameSceneTest::KillAndRelaunch() {
    Boot();
}

void GameSceneTest::RelaunchAtLevel(int level) {
    Tavo::Pool::Get<Tavo::PlayerSecret>()->level = level;
    // The save must be raised before the relaunch, which runs no quit save of its own.
    Tavo::EventController::RaiseEvent(Tavo::EventList::SAVE_DATA);
    Engine::Runtime::RunFrames(1);
    KillAndRelaunch();
}

void GameSceneTest::Seconds(float s) {
    // The cast drops the fraction and the extra frame makes up for it: 0.5 s runs 31 frames.
    Engine::Runtime::RunFrames(static_cast<int>(s * 60.0f) + 1);
}

int& GameSceneTest::Coins() {
    return Tavo::Pool::Get<Tavo::PlayerSecret>()->GetCurrencyData().numberCoin;
}

bool GameSceneTest::Shot(const std::string& name) {
    if (!m_canShoot) return false;
    if (!Engine::Rendering::CaptureImage(m_last)) {
        // ADD_FAILURE marks the test as failed without returning, so the caller still gets its
        // false.
        ADD_FAILURE() << "cannot capture the frame " << name;
        return false;
    }
    if (const char* keep = std::getenv("WOBBLE_KEEP_SHOTS"))
        m_last.WritePng(std::string(keep) + "/" + name + ".png");
    return true;
}

void GameSceneTest::ShotOrSkip(const std::string& name) {
    if (!m_canShoot) GTEST_SKIP() << "no drawing in this build";
    Shot(name);
}

}  // namespace TestSupport
