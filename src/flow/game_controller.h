#pragma once
// GameController: turns the controller bus's coarse events into the level flow:
// new game (in-game screen, start report, level load), win (level + 1, save,
// reports), lose (save, reports), skip (counts as a win), and the interstitial
// count reports.
//   PushPlayLevelEvent   the level-start report, in its fixed order
//   IsPlayLevelReported  the "play_level_{0}" rule (1-9, 10..90, 100..900, ... or listed)

#include <vector>

#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"

namespace Tavo {

class GameController : public BaseGameBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart {
public:
    std::vector<int> m_ListLevelAdjust;
    std::vector<int> m_ListLevelFirstTimeAdjust;
    std::vector<int> ListEventInterAdjust;
    // Scene setting: start the player's level at start (off in board harnesses,
    // which load their own levels).
    bool startLevelOnLaunch = true;

    void LocateController() override;
    bool IsActive() const override;
    // Contract: switches multi-touch off.
    void BehaviourAwake() override;
    // Contract: fills the three lists from the services' event table, then opens the
    // home screen or raises the first new game.
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

    void PushPlayLevelEvent();
    static bool IsPlayLevelReported(int level, const std::vector<int>& listed);

private:
    void OnNewGame(const EventParam& param);
    void OnLevelEnd(bool won);
};

}  // namespace Tavo
