// UIGroup's shortcuts to the game's main screens.
#include <string>

#include "engine/log.h"
#include "framework/pool.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"

namespace Tavo {
namespace {
// Looks the screen up in Pool on every call, so one registered later is still found. `said` refers
// to the caller's slot in m_ReportedMissing, which limits the warning to the first miss.
template <class T>
T* FoundOrSaid(const char* name, bool& said) {
    T* screen = Pool::Get<T>();
    if (!screen && !said) {
        said = true;
        Engine::Debug::LogWarning(std::string("Screen missing from the scene: ") + name);
    }
    return screen;
}
}  // namespace

ScreenInGame* UIGroup::GetScreenInGame() const {
    // Each getter has its own slot, so one missing screen does not silence the warning for
    // another.
    return FoundOrSaid<ScreenInGame>("ScreenInGame", m_ReportedMissing[0]);
}
ScreenLevelWin* UIGroup::GetScreenLevelWin() const {
    return FoundOrSaid<ScreenLevelWin>("ScreenLevelWin", m_ReportedMissing[1]);
}
ScreenLevelLose* UIGroup::GetScreenLevelLose() const {
    return FoundOrSaid<ScreenLevelLose>("ScreenLevelLose", m_ReportedMissing[2]);
}

}  // namespace Tavo
