/*
 * Holds one replaceable spawner function and forwards effect requests to it.
 */
#include "board/board_effects.h"

#include <utility>

namespace Tavo::Features::GamePlay {

namespace {
// A function-local static is constructed on first use, so installing a spawner works even during
// static initialisation.
BoardEffectSpawner& Spawner() {
    static BoardEffectSpawner spawner;
    return spawner;
}
}  // namespace

void SetBoardEffectSpawner(BoardEffectSpawner spawner) {
    Spawner() = std::move(spawner);
}

void SpawnBoardEffect(const BoardEffectRequest& request) {
    if (Spawner()) Spawner()(request);
}

}  // namespace Tavo::Features::GamePlay
