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
};

}  // namespace Tavo
