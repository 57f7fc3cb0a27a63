/*
 * Replaces the level in play by disposing the old one, picking a controller for the type and
 * having it load, and turns a finished level into an event.
 */
#include "flow/gameplay_group.h"

#include <stdexcept>

#include "board/level_controller.h"
#include "engine/log.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_level_win.h"

namespace Tavo {

void GamePlayGroup::LocateGroup() {
    Pool::Set(this);
}

void GamePlayGroup::SetNewLevel(int level, Features::Common::LevelType levelType) {
    // Normal levels share one controller, so disposing after LoadLevel would take down the level
    // just loaded.
    if (currentLevelController) currentLevelController->DisposeLevel();
    Features::GamePlay::ILevelController* chosen = nullptr;
    switch (levelType) {
        case Features::Common::LevelType::Normal:
            chosen = normalLevelController;
            break;
        default:
            throw std::out_of_range("levelType");
    }
    currentLevelController = chosen;
    if (!chosen) return;
    chosen->SetUserInput(gamePlayUserInput);
    Engine::Debug::Log("Playing level " + std::to_string(level));
    chosen->LoadLevel(level, [] {});
}

void GamePlayGroup::SetFinishPlay() {
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN, EventParam{});
}

bool GamePlayGroup::IsWin() const {
    ScreenLevelWin* win = Pool::Get<ScreenLevelWin>();
    // The null test matters: with no win screen and no state set, two null pointers would compare
    // equal and read as a win.
    return win && GameState == win;
}

}  // namespace Tavo
