#include "flow/game.h"

#include "engine/time.h"
#include "flow/player_secret.h"
#include "framework/pool.h"

namespace Tavo {

bool Game::ShowFullAdsCondition() const {
    const PlayerSecret* player = Pool::Get<PlayerSecret>();
    return player && player->level > 3;
}

int Game::TimeFinishLevel() const {
    return static_cast<int>((timeEndLevel - timeStartLevel).Ticks() / TimeSpan::TicksPerSecond);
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
