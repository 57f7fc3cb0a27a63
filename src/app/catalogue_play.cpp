/*
 * Plays levels one after another on the scene's own level controller. Start finds that controller,
 * builds the texts and loads the level from the player record; after that Update drives the loop:
 * an optional autoplay drop, a look at the outcome, a reload once the result has been shown, then
 * the texts. WatchOutcome and LoadCurrentLevel share m_Decided and m_Won: the first sets them once
 * per level, the second clears them. Without a level controller m_Controller stays null, and
 * Update and the quit handler do nothing.
 */
#include "app/catalogue_play.h"

#include "app/game_scene.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "flow/data_controller.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "headless/level_autoplay.h"

namespace Tavo::App {

using namespace Features::GamePlay;
using Engine::GameObject;

namespace {
Engine::TextRenderer* MakeText(GameObject* parent, const char* name, float size,
                               Engine::Color colour) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* t = o->AddComponent<Engine::TextRenderer>();
    t->SetCharacterSize(size);
    t->SetColor(colour);
    t->SetSortingOrder(20);
    return t;
}
}  // namespace

void CataloguePlay::Start() {
    GamePlayPieces pieces = FindGamePlay();
    m_Controller = pieces.levelController;
    if (!m_Controller) {
        Engine::Debug::LogError("CataloguePlay: the game scene has no level controller");
        return;
    }
    GameObject* hud = GameObject::Create("Hud", transform());
    m_Title = MakeText(hud, "Title", 0.55f, Engine::Color::white());
    m_Goals = MakeText(hud, "Goals", 0.4f, Engine::Color::FromRGBA32(255, 230, 150));
    m_Banner = MakeText(hud, "Banner", 0.9f, Engine::Color::FromRGBA32(255, 240, 120));

    // A record at level 0 or below starts at level 1.
    m_Level = std::max(1, Pool::Get<PlayerSecret>()->level);
    LoadCurrentLevel();
}

void CataloguePlay::LoadCurrentLevel() {
    m_Decided = false;
    m_Won = false;
    m_Controller->DisposeLevel();
    m_Controller->LoadLevel(m_Level, [] {});
    Engine::Debug::Log("Playing level " + std::to_string(m_Level));
    // Place the texts above and below the board the camera now frames.
    Engine::Camera* cam = Engine::Camera::main();
    // The level is already loaded here; without a main camera only the text placement is skipped.
    if (!cam) return;
    Engine::Vector3 top = cam->ViewportToWorldPoint({0.5f, 0.93f, 10.0f});
    Engine::Vector3 goals = cam->ViewportToWorldPoint({0.5f, 0.88f, 10.0f});
    Engine::Vector3 mid = cam->ViewportToWorldPoint({0.5f, 0.62f, 10.0f});
    // An orthographic size of 8 gives scale 1 and 12 gives 1.5, so the texts grow in the world as
    // the view widens.
    float k = cam->orthographicSize() / 8.0f;  // text keeps its size on screen
    m_Title->transform()->SetPosition({top.x, top.y, -9.0f});
    m_Goals->transform()->SetPosition({goals.x, goals.y, -9.0f});
    m_Banner->transform()->SetPosition({mid.x, mid.y, -9.0f});
    for (auto* t : {m_Title, m_Goals, m_Banner})
        t->transform()->SetLocalScale({k, k, 1.0f});
}

void CataloguePlay::RefreshTexts() {
    m_Title->SetText("Level " + std::to_string(m_Level) + "   Moves " +
                     std::to_string(m_Controller->MoveNumber()));
    std::string goals;
    if (const auto* data = m_Controller->GetLevelData())
        for (const LevelObjective& o : data->GetLevelObjectives()) {
            if (!goals.empty()) goals += "   ";
            std::string what = o.itemType == Features::Common::ItemType::Jelly &&
                                       o.jellyType != Features::Common::JellyType::Default
                                   ? Features::Common::JellyTypeName(o.jellyType)
                                   : Features::Common::ItemTypeName(o.itemType);
            goals += what + " " + std::to_string(o.amount);
        }
    m_Goals->SetText(goals);
    m_Banner->SetText(!m_Decided ? "" : m_Won ? "Level complete!" : "Try again");
}

void CataloguePlay::AutoplayStep() {
    using State = BaseLevelController::State;
    Grid* grid = Pool::Get<Grid>();
    if (!grid || !m_Controller->GetCurrentBlockContainer()) {
        // Pushed on in every frame without a container, so the delay counts from the last such
        // frame: if that was at 2.0, the drop waits until 2.35.
        m_NextDropAt = Engine::Time::time() + kAutoplayDelay;  // a beat for each new container
        return;
    }
    if (m_Controller->GetState() == State::Merging || Engine::Time::time() < m_NextDropAt) return;
    int column = ChooseColumn(*m_Controller, *grid);
    // The column number is used directly as world x. Press and release share this one point, so
    // there is no drag between them.
    Engine::Vector3 point{static_cast<float>(column), grid->GetCenter().y, 0.0f};
    m_Controller->OnPointerDown(point);
    m_Controller->OnPointerUp(point);
    m_NextDropAt = Engine::Time::time() + kAutoplayDelay;
}

bool CataloguePlay::IsOutOfSpace() const {
    Grid* grid = Pool::Get<Grid>();
    // A board still busy is not judged, since a container in the top row may yet move on.
    if (!grid || grid->GetHeight() <= 0 || m_Controller->IsBusy()) return false;
    // Rows count from 0, so a grid of height 9 is searched in row 8.
    for (GridNode* node : grid->GetRow(grid->GetHeight() - 1))
        if (node && node->g) return true;
    return false;
}

bool CataloguePlay::WatchOutcome() {
    using State = BaseLevelController::State;
    State state = m_Controller->GetState();
    // The m_Decided test keeps later frames and the quit handler from advancing the record twice
    // for one win.
    if (m_Decided || !(state == State::LevelWin || state == State::LevelLose || IsOutOfSpace()))
        return false;
    m_Decided = true;
    m_Won = state == State::LevelWin;
    // Unscaled time, so the result is timed even when game time is slowed or paused.
    m_DecidedAt = Engine::Time::unscaledTime();
    // A loss is noted but returns false, as there is no progress to save.
    if (!m_Won) return false;
    Pool::Get<PlayerSecret>()->AddLevel();
    EventController::RaiseEvent(EventList::SAVE_DATA);
    return true;
}

void CataloguePlay::Update() {
    if (!m_Controller) return;
    if (autoplay && !m_Decided) AutoplayStep();
    WatchOutcome();
    if (m_Decided && Engine::Time::unscaledTime() - m_DecidedAt >= kResultSeconds) {
        m_Level = m_Won ? m_Level + 1 : m_Level;
        // The record can be ahead of the level just played: after winning level 3 with the record
        // now at 6, level 6 comes next.
        if (m_Won) m_Level = std::max(m_Level, Pool::Get<PlayerSecret>()->level);
        LoadCurrentLevel();
    }
    RefreshTexts();
}

void CataloguePlay::OnApplicationQuit() {
    // A win decided after this frame's update (the cascade ends in a routine) has not
    // been seen yet; the quit save may already have run, so save it here.
    if (m_Controller && WatchOutcome())
        if (DataController* data = Controllers::Get<DataController>()) data->SaveData();
}

void AddCataloguePlay(bool autoplay) {
    GameObject::Create("CataloguePlay")->AddComponent<CataloguePlay>()->autoplay = autoplay;
}

}  // namespace Tavo::App
