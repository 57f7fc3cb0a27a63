// The temporary play loop in the real scene: a press and release over the first
// column, given as screen points, reaches the level controller through the
// camera; a win moves the player's record on and plays the next level.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/catalogue_play.h"
#include "app/game_scene.h"
#include "board/base_block_container.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "flow/player_secret.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif
#include "framework/pool.h"
#include "support/temp_dir.h"

using namespace Engine;
using namespace Tavo::Features::GamePlay;

namespace {
class CataloguePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        m_dir = m_tmp.path() / "data";
        std::filesystem::remove_all(m_dir);
        Application::SetPersistentDataPath(m_dir.string());
        Tavo::App::RegisterGameScene();
        SceneManager::LoadSceneImmediate(std::string(Tavo::App::kGameSceneName));
        Tavo::App::AddCataloguePlay();
        Runtime::RunFrames(2);
        m_play = FindObjectOfType<Tavo::App::CataloguePlay>();
        m_controller = FindObjectOfType<NormalLevelController>();
    }
    void TearDown() override {
        Runtime::ResetForTests();
        std::filesystem::remove_all(m_dir);
    }
    void TapColumn(int column) {
        Camera* cam = Camera::main();
        Vector3 s = cam->WorldToScreenPoint({static_cast<float>(column), 3.0f, 0.0f});
        Input::SimulatePointer(PointerPhase::Down, {s.x, s.y});
        Input::SimulatePointer(PointerPhase::Up, {s.x, s.y});
        Runtime::Step();
    }
    TestSupport::TempDir m_tmp;
    std::filesystem::path m_dir;
    Tavo::App::CataloguePlay* m_play = nullptr;
    NormalLevelController* m_controller = nullptr;
};
}  // namespace

TEST_F(CataloguePlayTest, ScreenTapsDropIntoTheColumnUnderTheFinger) {
    ASSERT_NE(m_play, nullptr);
    ASSERT_NE(m_controller, nullptr);
    EXPECT_EQ(m_play->levelNumber(), 1);
    ASSERT_NE(m_controller->GetCurrentBlockContainer(), nullptr);
    int moves = m_controller->MoveNumber();
    TapColumn(2);  // level 1's tutorial only takes the first column
    EXPECT_EQ(m_controller->MoveNumber(), moves);
    // Dragging highlights the column under the finger and the held container glides there.
    Camera* cam = Camera::main();
    Vector3 from = cam->WorldToScreenPoint({3.0f, 3.0f, 0.0f});
    Vector3 to = cam->WorldToScreenPoint({1.0f, 3.0f, 0.0f});
    Input::SimulatePointer(PointerPhase::Down, {from.x, from.y});
    Input::SimulatePointer(PointerPhase::Drag, {to.x, to.y});
    Runtime::RunFrames(20);
    EXPECT_EQ(Tavo::Pool::Get<Grid>()->GetCurrentHighLightIndex(), 1);
    EXPECT_NEAR(m_controller->GetCurrentBlockContainer()->transform()->position().x, 1.0f, 0.05f);
#ifdef WOBBLE_HAS_SDL
    if (const char* keep = std::getenv("WOBBLE_KEEP_SHOTS")) {
        Sdl::InstallScreenshotSupport();
        Rendering::SaveScreenshot(std::string(keep) + "/catalogue_drag.png");
    }
#endif
    Input::SimulatePointer(PointerPhase::Up, {to.x, to.y});
    Runtime::Step();  // not the first column: level 1's tutorial keeps the container
    EXPECT_EQ(m_controller->MoveNumber(), moves);
    TapColumn(0);
    EXPECT_EQ(m_controller->MoveNumber(), moves - 1);
    EXPECT_EQ(m_controller->GetCurrentBlockContainer(), nullptr);
}

TEST_F(CataloguePlayTest, AWinSavesTheNextLevelAndPlaysIt) {
    ASSERT_NE(m_controller, nullptr);
    m_controller->ChangeState(BaseLevelController::State::LevelWin);
    Runtime::Step();
    EXPECT_EQ(Tavo::Pool::Get<Tavo::PlayerSecret>()->level, 2);
    Runtime::RunFrames(static_cast<int>(Tavo::App::CataloguePlay::kResultSeconds * 60) + 5);
    EXPECT_EQ(m_play->levelNumber(), 2);
    EXPECT_NE(m_controller->GetState(), BaseLevelController::State::LevelWin);
}

// A container left in the hidden top row loses the level even though the level
// controller keeps its state: the same level is played again, nothing is saved.
TEST_F(CataloguePlayTest, AContainerInTheHiddenRowPlaysTheLevelAgain) {
    ASSERT_NE(m_controller, nullptr);
    Grid* grid = Tavo::Pool::Get<Grid>();
    ASSERT_NE(grid, nullptr);
    GameObject* blocker = GameObject::Create("blocker");
    grid->GetGridNode(0, grid->GetHeight() - 1)->g = blocker;
    Runtime::Step();
    Runtime::RunFrames(static_cast<int>(Tavo::App::CataloguePlay::kResultSeconds * 60) + 5);
    EXPECT_EQ(m_play->levelNumber(), 1);
    EXPECT_EQ(Tavo::Pool::Get<Tavo::PlayerSecret>()->level, 1);
    EXPECT_EQ(grid->GetGridNode(0, grid->GetHeight() - 1)->g, nullptr) << "a fresh board";
}
