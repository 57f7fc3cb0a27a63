#pragma once
// An empty marker behaviour: it has no state and no operations of its own.

#include "engine/component.h"

namespace Tavo::Features::GamePlay {

class BlockHolder : public Engine::Behaviour {};

}  // namespace Tavo::Features::GamePlay
