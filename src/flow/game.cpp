#include "flow/game.h"

#include "flow/player_secret.h"
#include "framework/pool.h"

namespace Tavo {

bool Game::ShowFullAdsCondition() const {
    const PlayerSecret* player = Pool::Get<PlayerSecret>();
    return player && player->level > 3;
}

}  // namespace Tavo
