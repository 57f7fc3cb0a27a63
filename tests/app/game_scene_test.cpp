// The one game scene: its tree, and the headless driver playing exactly that tree
// (camera, drag hint, board input and all) rather than a copy of its own.
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "board/grid.h"
#include "board/level_controller.h"
#include "board/looks/board_looks.h"
#include "board/tutorial.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "flow/data_controller.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/shared_camera.h"
#include "headless/headless_level.h"
#include "support/temp_dir.h"

using namespace Tavo::Features::GamePlay;

namespace {
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Application::SetPersistentDataPath(m_dir.str());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
    }
    TestSupport::TempDir m_dir;
};

std::string PathOf(const Engine::GameObject* object) {
    std::string path = object->name();
    for (Engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}
}  // namespace

TEST_F(GameSceneTest, TheSceneHoldsTheControllersAndTheWholeBoard) {
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/false});
    // The static container survives scene loads: it lives in the persistent scene.
    std::vector<std::string> roots;
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            roots.push_back(root->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"EventController", "Groups", "ModuleController",
                                               "StaticObjects"}));

    Tavo::App::GamePlayPieces p = Tavo::App::FindGamePlay();
    ASSERT_NE(p.root, nullptr);
    EXPECT_EQ(PathOf(p.root), "Groups/GamePlay");
    ASSERT_NE(p.camera, nullptr);
    EXPECT_EQ(Engine::Camera::main(), p.camera) << "screen points go through the board camera";
    EXPECT_EQ(Tavo::SharedCamera::Main(), p.camera) << "recorded at start-up";
    ASSERT_NE(p.levelController, nullptr);
    EXPECT_EQ(p.levelController->userInput, p.userInput);
    EXPECT_NE(p.levelController->levelObjectHolder, nullptr);
    ASSERT_NE(p.tutorial, nullptr);
    EXPECT_EQ(p.levelController->firstPlayTutorial, p.tutorial);
    ASSERT_NE(p.tutorial->dragToMove, nullptr);
    EXPECT_NE(p.tutorial->dragToMove->GetComponent<DragHintRenderer>(), nullptr);
    EXPECT_NE(p.userInput->eventTrigger, nullptr);
    EXPECT_EQ(Tavo::Pool::Get<Grid>(), p.grid);
    EXPECT_NE(Tavo::Controllers::Get<Tavo::DataController>(), nullptr);
}

TEST_F(GameSceneTest, TheHeadlessDriverPlaysTheScenesOwnBoard) {
    HeadlessLevel level;
    Tavo::App::GamePlayPieces p = Tavo::App::FindGamePlay();
    EXPECT_EQ(&level.Controller(), p.levelController);
    EXPECT_EQ(&level.Board(), p.grid);
    level.Load(1);
    // Level 1 shows the drag hint where the held container waits.
    EXPECT_TRUE(p.tutorial->IsRunning());
    EXPECT_TRUE(p.tutorial->dragToMove->activeSelf());
    Engine::Vector3 hint = p.tutorial->dragToMove->transform()->position();
    EXPECT_NEAR(hint.x, level.Board().GetCenter().x, 1e-4f);

    // A finger on the screen reaches the level through the scene's trigger and camera.
    Engine::Screen::Internal::SetSize(540, 1170);
    level.Step();
    int moves = level.Controller().MoveNumber();
    Engine::Vector3 column0 = p.camera->WorldToScreenPoint({0.0f, 2.0f, 0.0f});
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, column0.xy());
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, column0.xy());
    level.Step();
    EXPECT_EQ(level.Controller().MoveNumber(), moves - 1);
    EXPECT_FALSE(p.tutorial->dragToMove->activeSelf());
}

// A press cut short by focus loss never drops: the container stays in hand, no move
// is spent, and the aim highlight goes.
TEST_F(GameSceneTest, FocusLossDuringADragDropsNothing) {
    HeadlessLevel level;
    level.Load(2);
    Tavo::App::GamePlayPieces p = Tavo::App::FindGamePlay();
    Engine::Screen::Internal::SetSize(540, 1170);
    ASSERT_TRUE(level.WaitUntilReadyToDrop());
    int moves = level.Controller().MoveNumber();
    Engine::Vector3 column1 = p.camera->WorldToScreenPoint({1.0f, 2.0f, 0.0f});
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, column1.xy());
    level.Step();
    EXPECT_EQ(level.Board().GetCurrentHighLightIndex(), 1);
    // What the frame loop does when the window reports focus loss.
    Engine::Input::SimulatePointer(Engine::PointerPhase::Cancel, column1.xy());
    Engine::Runtime::SetApplicationPaused(true);
    level.Step(30);
    EXPECT_EQ(level.Controller().MoveNumber(), moves);
    EXPECT_NE(level.Controller().GetCurrentBlockContainer(), nullptr);
    EXPECT_EQ(level.Board().GetCurrentHighLightIndex(), -1);
    Engine::Runtime::SetApplicationPaused(false);
    EXPECT_TRUE(level.Drop(1));
    EXPECT_EQ(level.Controller().MoveNumber(), moves - 1);
}
