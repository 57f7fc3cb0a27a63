// UIGroup's shortcuts to the game's main screens.
#include "framework/pool.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"

namespace Tavo {

ScreenInGame* UIGroup::GetScreenInGame() const {
    return Pool::Get<ScreenInGame>();
}
ScreenLevelWin* UIGroup::GetScreenLevelWin() const {
    return Pool::Get<ScreenLevelWin>();
}
ScreenLevelLose* UIGroup::GetScreenLevelLose() const {
    return Pool::Get<ScreenLevelLose>();
}

}  // namespace Tavo
