#pragma once
// Game: the per-run game-state record, one instance in Pool; never saved.

#include "util/date_time.h"

namespace Tavo {

class Game {
public:
    // Set by the developer panel after wiping the stored data: nothing is saved any more.
    bool isDebugReset = false;
    int emptyData = 0;
    int abVersion = 0;              // version of the applied A/B variant
    float timeDelayFullAds = 0.0f;  // seconds between two interstitials (45 once set)
    bool isHaveLevelV2 = true;
    bool isHaveLevelV3 = true;
    bool isHaveSquareTie = true;
    DateTime timeStartLevel;  // local time the current level started
    DateTime timeEndLevel;    // local time the current level ended

    // Interstitials are asked for from level 4 on (the player's level above 3).
    bool ShowFullAdsCondition() const;
    // Whole seconds from the level's start to its end, truncated toward zero.
    int TimeFinishLevel() const;
    void SetTimeStartLevel() { timeStartLevel = LocalNow(); }
    void SetTimeEndLevel() { timeEndLevel = LocalNow(); }

    // The local time on the engine's real-time clock: the wall clock when the run
    // began plus the real seconds since. In a window it follows the wall clock (a
    // clock change mid-level cannot give a negative level time); headless runs,
    // which never wait, advance it by each simulated frame, so their level times
    // are the seconds a player would have spent.
    static DateTime LocalNow();
};

}  // namespace Tavo
