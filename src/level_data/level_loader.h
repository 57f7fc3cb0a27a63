#pragma once
// Building the definition the level controller plays, for a player's level number:
// the catalogue document (a level that cannot be built is replaced by the next one
// that can), the catalogue id, the move budget, then the per-level overrides.

#include <memory>

#include "level_data/custom_level_config.h"
#include "level_data/level_data.h"
#include "level_data/original_level_config.h"

namespace Tavo::Features::GamePlay {

// The game settings switches for the overrides; all set unless a test clears them.
struct LevelFeatureFlags {
    bool isHaveLevelV2 = true;    // move overrides
    bool isHaveLevelV3 = true;    // objective overrides
    bool isHaveSquareTie = true;  // tie squares
};

class LevelLoader {
public:
    // The document, id and budget for levelNumber; nullptr (logged) when no level of
    // the catalogue can be built.
    static std::unique_ptr<NormalLevelData> GetLevelData(const OriginalLevelConfig& catalogue,
                                                         int levelNumber);
    // The move override (by the definition's id) and the objective override (by the
    // level number), each when its flag is set.
    static void ApplyOverrides(NormalLevelData& level, const LevelV2::CustomLevelConfig& custom,
                               int levelNumber, const LevelFeatureFlags& flags = {});
};

}  // namespace Tavo::Features::GamePlay
