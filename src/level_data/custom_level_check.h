#pragma once
// Checks the per-level overrides against the catalogue: override kinds, colour
// objectives, and tie squares that must span three to five start containers in
// one row of the level they apply to.

#include <string>
#include <vector>

#include "level_data/custom_level_config.h"
#include "level_data/level_check.h"
#include "level_data/original_level_config.h"

namespace Tavo::Features::GamePlay {

class CustomLevelCheck {
public:
    static constexpr int kMinTieLength = 3;  // containers bound by the shortest band
    static constexpr int kMaxTieLength = 5;  // and by the longest

    // `source` names the override file in messages.
    static std::vector<LevelIssue> Check(const LevelV2::CustomLevelConfig& custom,
                                         const OriginalLevelConfig& catalogue,
                                         const std::string& source);
    // The issues of model `index` of `custom`.
    static std::vector<LevelIssue> CheckModel(const LevelV2::CustomLevelConfig& custom,
                                              std::size_t index,
                                              const OriginalLevelConfig& catalogue,
                                              const std::string& source);
    // Removes every model with an error, so play never applies a broken override;
    // one message per removed model, naming its first error.
    static std::vector<std::string> RefuseBroken(LevelV2::CustomLevelConfig& custom,
                                                 const OriginalLevelConfig& catalogue,
                                                 const std::string& source);
};

}  // namespace Tavo::Features::GamePlay
