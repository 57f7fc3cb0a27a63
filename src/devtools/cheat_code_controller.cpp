/*
 * Ties the developer panel to the game. Start registers the game's entries and two listeners: one
 * adds the game record's fields when the panel opens, the other reports panel states as tracking
 * events. Update offers some of the same actions on desktop keys, and both routes go through Raise
 * and SetLevel, so the game sees the same events either way. Start needs ModuleController and its
 * panel to exist already; otherwise it registers nothing and does not try again.
 */
#include "devtools/cheat_code_controller.h"

#include <algorithm>

#include "board/level_controller.h"
#include "devtools/cheat_code_builtin_entries.h"
#include "devtools/cheat_code_input.h"
#include "devtools/cheat_code_view.h"
#include "devtools/level_editor_view.h"
#include "devtools/module_controller.h"
#include "devtools/show_fps.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "services/service_data.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo::Modules {
namespace {
namespace G = EventList::GamePlay;

// Fetched on each use, so the listeners below hold no pointer to a panel that may be gone. Null
// when the modules or the panel do not exist.
CheatCodeView* Panel() {
    ModuleController* modules = ModuleController::instance;
    return modules ? modules->cheatCode : nullptr;
}

// The events carry an empty EventParam, so listeners have to take what they need from shared
// state.
void Raise(std::string_view name) {
    EventController::RaiseEvent(name, EventParam{});
}

void SetLevel(int level) {
    // The level is written before NEW_GAME goes out, so listeners already find the new number.
    // Values below 1 are raised to 1, for instance -5. Without a player record the event is still
    // raised.
    if (auto* player = Pool::Get<PlayerSecret>()) player->level = std::max(level, 1);
    Raise(G::NEW_GAME);
}

int PlayerLevel() {
    const auto* player = Pool::Get<PlayerSecret>();
    // Falls back to level 1, the lowest that SetLevel accepts.
    return player ? player->level : 1;
}

bool ShowingWin() {
    const auto* ui = Pool::Get<UIGroup>();
    const auto* win = ui ? ui->GetScreenLevelWin() : nullptr;
    // With no UI group or no win screen the answer is false, so the right arrow key stays usable.
    return win && win->IsShow;
}

std::string NoAdsText() {
    const auto* hub = Controllers::Get<ServicesController>();
    // The cast is there only to call GetServicedata; the flag is read, not changed. Without a hub
    // the caption says False.
    const bool on = hub && const_cast<ServicesController*>(hub)->GetServiceData().isNoAds;
    return std::string("NoAds: ") + (on ? "True" : "False");
}
}  // namespace

void CheatCodeController::LocateController() {
    Controllers::Add(this);
}

void CheatCodeController::AddGameEntries(CheatCodeView& view) {
    CheatCodeEntries& entries = view.Entries();
    // The two resets repeat captions and actions from AddBuiltInEntries, so a change to one list
    // usually belongs in the other as well.
    entries.AddCheatCodeButton("RESET Player Data!!!!!",
                               [](CheatCodeParam&) { ResetPlayerData(); });
    entries.AddCheatCodeButton("RESET Player Data but same AB test",
                               [](CheatCodeParam&) { ResetPlayerDataWithoutChangeAb(); });
    // The field shows the player's level at registration and is not refreshed here. SetLevel
    // clamps the number, so entering 0 starts level 1.
    entries.AddCheatCodeButtonWithInput(
        "Set Level",
        [](CheatCodeParam& entry) { SetLevel(ParseInt(InputText(entry), "a level number")); },
        {InputParam{"", std::to_string(PlayerLevel())}});
    entries.AddCheatCodeButton("Level Editor", [](CheatCodeParam&) {
        ModuleController* modules = ModuleController::instance;
        if (!modules || !modules->levelEditor) return;
        std::string why;
        // The level on the board, else the one the player is at.
        const auto* board = Engine::FindObjectOfType<Features::GamePlay::NormalLevelController>();
        // A board without a positive level number does not count: with 0 on the board and the
        // player at 12, the editor opens level 12.
        const int level =
            board && board->GetLevelNumber() > 0 ? board->GetLevelNumber() : PlayerLevel();
        // Throwing here passes on the editor's own reason and skips the hiding below, so the panel
        // is not closed after a failure.
        if (!modules->levelEditor->Show(level, &why)) throw std::runtime_error(why);
        if (modules->cheatCode)
            modules->cheatCode->Panel().SetCheatCodeState(ShowCheatCodeState::Hide);
    });
    entries.AddCheatCodeButton("Set LEVEL_WIN", [](CheatCodeParam&) { Raise(G::LEVEL_WIN); });
    entries.AddCheatCodeButton("Set LEVEL_LOSE", [](CheatCodeParam&) { Raise(G::LEVEL_LOSE); });
    entries.AddCheatCodeButton("Toggle NoAds", [](CheatCodeParam& entry) {
        auto* hub = Controllers::Get<ServicesController>();
        if (!hub) return;
        ServiceData& data = hub->GetServiceData();
        // `data` refers to the hub's live record, so the next line copies whatever value
        // ActiveNoAds has left there. Reading it before the call would copy the old one.
        hub->ActiveNoAds(!data.isNoAds);
        data.isNoAdsReward = data.isNoAds;
        entry.buttonText = NoAdsText();
    });
}

void CheatCodeController::AddGameRecordEntries(CheatCodeView& view) {
    ::Tavo::Game* game = Pool::Get<::Tavo::Game>();
    // No record, no rows; the next opening looks again.
    if (!game) return;
    // The record's public fields in declared order (time stamps are not shown).
    view.AddCheatCodeFromObject(
        "Game",
        {{"isDebugReset", &game->isDebugReset},
         {"emptyData", &game->emptyData},
         {"abVersion", &game->abVersion},
         {"timeDelayFullAds", &game->timeDelayFullAds},
         {"isHaveLevelV2", &game->isHaveLevelV2},
         {"isHaveLevelV3", &game->isHaveLevelV3},
         {"isHaveSquareTie", &game->isHaveSquareTie}},
        [] { Raise(G::APPLY_AB_TEST); }, [game] { return Pool::Get<::Tavo::Game>() == game; });
}

void CheatCodeController::Start() {
    CheatCodeView* view = Panel();
    if (!view) return;
    view->Panel().positionActivate = TopRight | BotLeft;
    view->Panel().topOffset = 0.0f;
    ShowFPS::topOffset = 0.0f;
    AddGameEntries(*view);
    // Runs on each opening instead of once here, because the pooled record may not exist yet at
    // Start or may be a different object later.
    view->Panel().onCheatCodeOpen.push_back([] {
        if (CheatCodeView* open = Panel()) AddGameRecordEntries(*open);
    });
    view->Panel().onCheatCodeStateChange.push_back([] {
        CheatCodeView* panel = Panel();
        auto* hub = Controllers::Get<ServicesController>();
        if (!panel || !hub) return;
        // Hiding reports nothing. Entering the code gives OpenCheat and then UnlockCheat, while
        // opening straight to the entries gives UnlockCheat alone.
        if (panel->Panel().GetState() == ShowCheatCodeState::ShowPasswordInput)
            hub->PushEvent(TrackingEvent::OpenCheat());
        else if (panel->Panel().GetState() == ShowCheatCodeState::ShowCheatCode)
            hub->PushEvent(TrackingEvent::UnlockCheat());
    });
}

void CheatCodeController::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    // The shortcuts are for desktop runs only; on mobile the panel entries do the same work.
    if (Engine::Application::isMobilePlatform()) return;
    if (Input::GetKeyDown(KeyCode::R)) Raise(G::NEW_GAME);
    if (Input::GetKeyDown(KeyCode::T)) Raise(G::LEVEL_WIN);
    if (Input::GetKeyDown(KeyCode::Y)) Raise(G::LEVEL_LOSE);
    // Blocked while the win screen shows; the left arrow has no such condition. From level 7 this
    // starts level 8.
    if (Input::GetKeyDown(KeyCode::RightArrow) && !ShowingWin())
        SetLevel(std::max(PlayerLevel() + 1, 1));
    // At level 1 the result is max(0, 1) = 1, so the key restarts that level.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetLevel(std::max(PlayerLevel() - 1, 1));
}

}  // namespace Tavo::Modules
