#include "headless/flow_autoplay.h"

#include "board/grid.h"
#include "board/level_controller.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow/gameplay_group.h"
#include "framework/pool.h"
#include "headless/level_autoplay.h"
#include "screens/screen_consent.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "sdk/test_ad_overlay.h"

namespace Tavo::Headless {

using namespace Features::GamePlay;

void FlowAutoplay::TapButton(Engine::UI::Button* button) {
    if (!button) return;
    const Engine::UI::Canvas* canvas = nullptr;
    for (Engine::Transform* t = button->transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<Engine::UI::Canvas>();
    if (!canvas) return;
    Engine::Vector2 p = canvas->CanvasToScreen(
        Engine::UI::RectTransform::CanvasRectOf(button->gameObject()).center());
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, p);
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, p);
}

void FlowAutoplay::DropStep() {
    GamePlayGroup* gp = Pool::Get<GamePlayGroup>();
    NormalLevelController* c = gp ? gp->normalLevelController : nullptr;
    Grid* grid = Pool::Get<Grid>();
    if (!c || !grid || !c->GetCurrentBlockContainer()) {
        m_NextDropAt = Engine::Time::time() + kDropDelay;  // a beat for each new container
        return;
    }
    if (c->GetState() == BaseLevelController::State::Merging) return;
    if (Engine::Time::time() < m_NextDropAt) return;
    int column = ChooseColumn(*c, *grid);
    Engine::Vector3 point{static_cast<float>(column), grid->GetCenter().y, 0.0f};
    c->OnPointerDown(point);
    c->OnPointerUp(point);
    m_NextDropAt = Engine::Time::time() + kDropDelay;
}

void FlowAutoplay::Update() {
    // The consent panel: accept after a beat, as a player would (a shown one: its
    // object and every one above it active). Asked of the live panels, not searched
    // for through the whole scene every frame (most of a long run's time).
    for (ScreenConsent* consent : ScreenConsent::Live()) {
        if (!consent->gameObject() || !consent->gameObject()->activeInHierarchy()) continue;
        if (m_ConsentSince < 0) m_ConsentSince = Engine::Time::unscaledTime();
        if (Engine::Time::unscaledTime() - m_ConsentSince < kResultDelay) return;
        m_ConsentSince = -1.0f;
        TapButton(consent->btnAccept);
        return;
    }
    if (Sdk::TestAdOverlay* ad = Sdk::TestAdOverlay::Current()) {
        // Like a player: the test ad runs its course, then its close button (a
        // rewarded ad closed sooner would grant nothing).
        if (ad->Elapsed() >= ad->duration) ad->PressClose();
        return;
    }
    UIGroup* ui = Pool::Get<UIGroup>();
    if (!ui) return;
    ScreenLevelWin* win = ui->GetScreenLevelWin();
    ScreenLevelLose* lose = ui->GetScreenLevelLose();
    ScreenHome* home = Pool::Get<ScreenHome>();
    // The win screen stays a moment after Next (the coins, the way home): wait it out.
    bool onWin = win && win->IsShow && !win->IsRewardTaken();
    bool onLose = lose && lose->IsShow;
    bool onHome = home && home->IsShow && home->IsFocus && !home->IsShopShowing();
    if (onWin || onLose || onHome) {
        if (m_ResultSince < 0) m_ResultSince = Engine::Time::time();
        if (Engine::Time::time() - m_ResultSince >= kResultDelay) {
            m_ResultSince = -1.0f;
            if (onHome) {
                TapButton(home->btnPlay);
            } else {
                (onWin ? levelsWon : levelsLost) += 1;
                TapButton(onWin ? win->btnNext : lose->btnRetry);
            }
        }
        return;
    }
    m_ResultSince = -1.0f;
    ScreenInGame* inGame = ui->GetScreenInGame();
    if (inGame && inGame->IsShow && inGame->IsFocus) DropStep();
}

void AddFlowAutoplay() {
    Engine::GameObject::Create("FlowAutoplay")->AddComponent<FlowAutoplay>();
}

}  // namespace Tavo::Headless
