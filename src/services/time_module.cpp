/*
 * Splits a number of seconds when it is set and formats the stored parts on request. The two
 * string getters differ only in how many trailing parts they ask Join for.
 */
#include "services/time_module.h"

#include <cstdio>

namespace Tavo {

void TimeModule::SetTotalSeconds(int s) {
    totalSeconds = s;
    days = s / 86400;
    // For s = 90061, 25 whole hours minus 1 * 24 leaves 1.
    hours = s / 3600 - days * 24;
    minutes = (s % 3600) / 60;
    seconds = s % 60;
}

std::string TimeModule::Join(int parts, bool withSpace) const {
    const int values[4] = {days, hours, minutes, seconds};
    std::string out;
    // Takes the last `parts` values: parts = 2 starts at index 2, minutes.
    for (int i = 4 - parts; i < 4; ++i) {
        if (!out.empty()) out += withSpace ? split2 : split;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d", values[i]);
        out += buf;
    }
    return out;
}

std::string TimeModule::GetTimeString(bool withSpace) const {
    if (days > 0) return Join(4, withSpace);
    if (hours > 0) return Join(3, withSpace);
    if (minutes > 0) return Join(2, withSpace);
    return Join(1, withSpace);
}

std::string TimeModule::GetTimeStringMin3(bool withSpace) const {
    return Join(days > 0 ? 4 : 3, withSpace);
}

}  // namespace Tavo
