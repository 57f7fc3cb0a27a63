#pragma once
// The candy that flies from the board to the objective banner when one is
// collected: a wrapped sweet drawn in front of the board.

#include "engine/object_pool.h"

namespace Tavo::Features::GamePlay {

const Engine::Prefab& CandyFlightTemplate();

}  // namespace Tavo::Features::GamePlay
