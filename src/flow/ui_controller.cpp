/*
 * Switches screens in answer to bus events, doing nothing while no UI group is registered. A win
 * locks the in-game screen at once and leaves the win screen to a delayed routine, which a new
 * game cancels.
 */
#include "flow/ui_controller.h"

#include <any>

#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/common_types.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"

namespace Tavo {

void UIController::LocateController() {
    Controllers::Add(this);
}

bool UIController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

Engine::Routine UIController::IEShowWinScreen() {
    co_await Engine::WaitForSeconds(kWinScreenDelay);
    // Looked up after the delay rather than passed in, since the group may have changed while the
    // routine waited.
    UIGroup* ui = Pool::Get<UIGroup>();
    if (ui && ui->GetScreenLevelWin()) ui->ShowScreen(ui->GetScreenLevelWin());
}

void UIController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
    namespace G = EventList::GamePlay;
    UIGroup* ui = Pool::Get<UIGroup>();
    if (!ui) return;
    ScreenInGame* inGame = ui->GetScreenInGame();
    if (gameEvent == G::NEW_GAME) {
        StopAllCoroutines();  // a win screen still waiting is no longer wanted
        if (inGame) {
            ui->ShowScreen(inGame);
            inGame->UnlockScreen();
            inGame->OnNewGame();
        }
        if (ScreenLevelLose* lose = ui->GetScreenLevelLose()) lose->OnNewGame();
    } else if (gameEvent == G::LEVEL_WIN) {
        // The lock lasts until the NEW_GAME branch unlocks the screen; the LEVEL_CONTINUE branch
        // shows it without unlocking.
        if (inGame) inGame->LockScreen();
        StartCoroutine(IEShowWinScreen());
    } else if (gameEvent == G::LEVEL_LOSE) {
        ScreenLevelLose* lose = ui->GetScreenLevelLose();
        if (!lose) return;
        // A loss raised without a type (the developer panel) keeps the previous one.
        if (const auto* t = std::any_cast<Features::Common::LoseType>(&param.p0))
            lose->loseType = *t;
        // Shown last, so the screen already holds this loss's type when it opens.
        ui->ShowScreen(lose);
    } else if (gameEvent == G::LEVEL_CONTINUE) {
        if (inGame) ui->ShowScreen(inGame);
    }
}

}  // namespace Tavo
