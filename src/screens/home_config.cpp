/*
 * Adds a report entry when unlockHomeLevel is below 1: 0 fails, 1 passes.
 */
#include "screens/home_config.h"

namespace Tavo {

void HomeConfig::Validate(const HomeConfig& c, Engine::Json::ReadReport& report) {
    if (c.unlockHomeLevel < 1)
        report.Add("$.unlockHomeLevel", "expected a level number of 1 or more");
}

}  // namespace Tavo
