/*
 * Runs the level flow from bus events and keeps the player record, the reports and the save
 * requests in step with it. At start it either shows the home screen or raises NEW_GAME; that
 * event stamps the start time, reports the start and loads the player's level. LEVEL_WIN and
 * LEVEL_LOSE share one ending, which stamps the end time, asks for a save and reports. The
 * PlayerSecret record has to be in Pool before any of this, since it is used without a null check.
 */
#include "flow/game_controller.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/log.h"
#include "flow/flow_analytics.h"
#include "flow/game.h"
#include "flow/gameplay_group.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/common_types.h"
#include "level_data/game_config.h"
#include "screens/confetti_group.h"
#include "screens/home_config.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "services/services_controller.h"

namespace Tavo {

using Features::Common::LevelType;

void GameController::LocateController() {
    Controllers::Add(this);
}

bool GameController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

void GameController::BehaviourAwake() {
    // One finger drives the board: the engine's input already keeps only the
    // primary pointer, so there is nothing further to switch off here.
}

void GameController::BehaviourStart() {
    // Which level starts and interstitial counts are also reported by name comes
    // from the services' event table (none without it).
    if (ServicesController* services = Services())
        if (services->config)
            if (const AdjustAnalyticEventConfig* events = services->config->EventConfig()) {
                m_ListLevelAdjust = events->GetListPlayLevel();
                m_ListLevelFirstTimeAdjust = events->GetListPlayLevelFirstTime();
                ListEventInterAdjust = events->GetListInter();
            }
    // The home screen opens once the player's level has reached its unlock level;
    // until then every start goes straight into the level.
    if (!startLevelOnLaunch) return;
    // If the config, the UI group or the home screen is not there, control falls through to
    // NEW_GAME, so the launch still leads into a level.
    const auto* config = Pool::Get<GameConfig>();
    const HomeConfig* homeConfig = config ? config->homeConfig.get() : nullptr;
    UIGroup* ui = Pool::Get<UIGroup>();
    auto* home = Pool::Get<ScreenHome>();
    if (homeConfig && ui && home && homeConfig->IsHomeAvailable(Pool::Get<PlayerSecret>()->level)) {
        ui->ShowScreen(home);
        return;
    }
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
}

// True for a listed level, and for one whose digits after the first are all zero. The loop finds
// the largest power of ten not above the level: 30 gives 10 and remainder 0, so it is reported;
// 120 gives 100 and remainder 20, so it is not. Zero and negative levels count only when listed.
bool GameController::IsPlayLevelReported(int level, const std::vector<int>& listed) {
    if (std::find(listed.begin(), listed.end(), level) != listed.end()) return true;
    if (level < 1) return false;
    // Kept in long long because power * 10 reaches 10,000,000,000 for levels of a billion and
    // more, which an int cannot hold.
    long long power = 1;
    while (power * 10 <= level)
        power *= 10;
    return level % power == 0;
}

void GameController::PushPlayLevelEvent() {
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    FlowAnalytics::PushEventObject("PlayLevelDetail");
    // Counts every start as a repeat first; the branch below puts the count back to 1 when the
    // level differs from the last one recorded. Three starts of level 5 give 1, 2, 3, and the
    // first start of level 6 gives 1 again.
    p->countPlayLevel += 1;
    p->levelTracking = p->level;
    int L = p->levelTracking;
    if (L != p->levelFirstTime) {
        p->levelFirstTime = L;
        p->countPlayLevel = 1;
        p->sessionStartLevel = p->session;
        FlowAnalytics::PushEventObject("PlayLevelFirstTime");
        if (std::find(m_ListLevelFirstTimeAdjust.begin(), m_ListLevelFirstTimeAdjust.end(), L) !=
            m_ListLevelFirstTimeAdjust.end())
            FlowAnalytics::PushNamedEvent("play_level_first_time_" + std::to_string(L));
        FlowAnalytics::SetUserProperty("Level", std::to_string(L));
    }
    FlowAnalytics::PushEventObject("PlayLevel");
    if (IsPlayLevelReported(L, m_ListLevelAdjust))
        FlowAnalytics::PushNamedEvent("play_level_" + std::to_string(L));
    // Raised after the counters have changed, so a save made in answer to it includes them.
    EventController::RaiseEvent(EventList::SAVE_DATA);
}

void GameController::OnNewGame(const EventParam& param) {
    GamePlayGroup* gp = Pool::Get<GamePlayGroup>();
    UIGroup* ui = Pool::Get<UIGroup>();
    ScreenInGame* inGame = ui ? ui->GetScreenInGame() : nullptr;
    // Moves the state off the win screen, so GamePlayGroup::IsWin stops being true once a new
    // level begins.
    if (gp) gp->SetGameState(inGame);
    if (ui && inGame) ui->ShowScreen(inGame);
    LevelType type = LevelType::Normal;
    // The pointer form of any_cast gives null for an empty or different payload, so a NEW_GAME
    // without a type, like the one raised at start, plays a Normal level.
    if (const auto* t = std::any_cast<LevelType>(&param.p0)) type = *t;
    if (auto* game = Pool::Get<Tavo::Game>()) game->SetTimeStartLevel();
    PushPlayLevelEvent();
    if (gp) gp->SetNewLevel(Pool::Get<PlayerSecret>()->level, type);
}

void GameController::OnLevelEnd(bool won) {
    GamePlayGroup* gp = Pool::Get<GamePlayGroup>();
    UIGroup* ui = Pool::Get<UIGroup>();
    if (gp && ui)
        gp->SetGameState(won ? static_cast<ScreenUI*>(ui->GetScreenLevelWin())
                             : static_cast<ScreenUI*>(ui->GetScreenLevelLose()));
    if (auto* game = Pool::Get<Tavo::Game>()) game->SetTimeEndLevel();
    // The level advances before SAVE_DATA, so the save already holds the next level. A loss leaves
    // it alone, and the next NEW_GAME plays the same level again.
    if (won) Pool::Get<PlayerSecret>()->AddLevel();
    EventController::RaiseEvent(EventList::SAVE_DATA);
    FlowAnalytics::PushEventObject("GameOver");
    FlowAnalytics::PushEventObject("GameOverLevelDetail");
}

void GameController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
    namespace G = EventList::GamePlay;
    if (gameEvent == G::NEW_GAME) {
        OnNewGame(param);
    } else if (gameEvent == G::LEVEL_WIN) {
        OnLevelEnd(true);
        if (ConfettiGroup* confetti = Pool::Get<ConfettiGroup>()) confetti->ShowConfetti();
    } else if (gameEvent == G::LEVEL_LOSE) {
        OnLevelEnd(false);
    } else if (gameEvent == G::LEVEL_SKIP) {
        // SetFinishPlay raises LEVEL_WIN, so a skip goes through the win branch above and needs no
        // level change here.
        if (GamePlayGroup* gp = Pool::Get<GamePlayGroup>()) gp->SetFinishPlay();
    } else if (gameEvent == EventList::Service::PUSH_SHOW_INTER) {
        long long n = 0;
        // std::any matches the exact type only, so long and long long are tried separately even
        // where they have the same size. Any other payload, a plain int included, is ignored.
        if (const auto* v = std::any_cast<long long>(&param.p0))
            n = *v;
        else if (const auto* w = std::any_cast<long>(&param.p0))
            n = *w;
        else
            return;
        for (int listed : ListEventInterAdjust)
            if (listed == n) {
                FlowAnalytics::PushNamedEvent("inter_" + std::to_string(n));
                // Stops at the first match, so a count listed twice is still reported once.
                break;
            }
    }
}

}  // namespace Tavo
