/*
 * Keeps the table that pairs fuzz targets with their names, and ends the process when a check
 * fails.
 */
#include "targets.h"

#include <cstdio>
#include <cstdlib>

namespace WobbleFuzz {

const std::vector<NamedTarget>& AllTargets() {
    static const std::vector<NamedTarget> targets = {
        {"level_document", LevelDocument},         {"level_play", LevelPlay},
        {"player_record", PlayerRecord},           {"json_records", JsonRecords},
        {"container_notation", ContainerNotation}, {"scenario", Scenario},
    };
    return targets;
}

void Broken(const char* what, const char* file, int line) {
    // Written straight to stderr, because targets switch the engine log's stderr output off.
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace WobbleFuzz
