#pragma once
// HomeConfig: when the home screen takes over from going straight into a level.
// Authored with the game's content (assets/config/home_config.json).

#include "engine/json_record.h"

namespace Tavo {

class HomeConfig {
public:
    // First player level at which a launch opens the home screen. The shipped value,
    // 3, lets a new player go straight from level to level through the two first-play
    // levels; the path and the shop appear once the core loop is known, which is
    // also when the win screen first goes home (after winning level 2).
    int unlockHomeLevel = 3;

    // Whether a launch at this player level opens the home screen.
    bool IsHomeAvailable(int currentPlayerLevel) const {
        return currentPlayerLevel >= unlockHomeLevel;
    }

    static void DescribeJson(Engine::Json::Shape<HomeConfig>& s) {
        s.Field("unlockHomeLevel", &HomeConfig::unlockHomeLevel);
    }
    // The unlock level is a level number: 1 or more.
    static void Validate(const HomeConfig& c, Engine::Json::ReadReport& report);
};

}  // namespace Tavo
