#include "flow/game.h"

#include <algorithm>
#include <limits>

#include "engine/time.h"
#include "flow/player_secret.h"
#include "framework/pool.h"

namespace Tavo {

bool Game::ShowFullAdsCondition() const {
    const PlayerSecret* player = Pool::Get<PlayerSecret>();
    return player && player->level > 3;
}

int Game::TimeFinishLevel() const {
    // A record made mid-level (an A/B variant applied from the developer panel) has
    // no start: report 0 rather than the seconds since year 1.
    if (timeStartLevel.Ticks() == 0 || timeEndLevel < timeStartLevel) return 0;
    const long long seconds = (timeEndLevel - timeStartLevel).Ticks() / TimeSpan::TicksPerSecond;
    return static_cast<int>(std::min<long long>(seconds, std::numeric_limits<int>::max()));
}

DateTime Game::LocalNow() {
    static DateTime s_RunStart;
    static double s_LastReal = -1.0;
    const double real = Engine::Time::realtimeSinceStartupAsDouble();
    // The real-time clock restarts with each run of the frame loop (tests run many).
    if (s_LastReal < 0.0 || real < s_LastReal)
        s_RunStart = DateTime::Now().Add(TimeSpan::FromSeconds(-real));
    s_LastReal = real;
    return s_RunStart.Add(TimeSpan::FromSeconds(real));
}

}  // namespace Tavo
