#pragma once
// EventListeners: a list of behaviours meant as listeners. Declared with the bus for
// scene authors; the bus itself collects its listeners from the scene tree.

#include <vector>

#include "engine/component.h"

namespace Tavo {

struct EventListeners {
    std::vector<Engine::Behaviour*> listenersBehaviour;
};

}  // namespace Tavo
