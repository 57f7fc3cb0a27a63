#pragma once
// GameShortcuts: static shortcuts to the shared objects, for behaviours
// (BaseGameBehaviour) and plain records (IDataExt); BehaviourShortcuts: those of
// behaviours only. Each is Pool::Get of its type,
// except Services, which is Controllers::Get of the services hub.
//
// Adding a shortcut (done by whoever builds its type): forward-declare the type
// below and add
//     template <class T = Full::Name> static T* Shortcut() { return Pool::Get<T>(); }
// The template defers the use of the type to the caller, who includes its header,
// so this header never depends on the parts that use it. Inside a class that has
// these shortcuts the shortcut hides a type of the same name (`Game`): name the type
// in full there (`Tavo::Game`).
//
// Shortcuts still to come, with their types:
//   GamePlay   -> Pool::Get<GamePlayGroup>()               (gameplay group)
//   UI         -> Pool::Get<UIGroup>()                     (UI group)
// and on BaseGameBehaviour only:
//   Effect     -> Pool::Get<EffectGroup>()                 (effect group)

#include "framework/controllers.h"
#include "framework/pool.h"

namespace Tavo {

class GameConfig;
class Game;
class PlayerSecret;
class ServicesController;
namespace Features::GamePlay {
class Grid;
}

struct GameShortcuts {
    // The services hub (null until its scene registers it).
    template <class T = ::Tavo::ServicesController>
    static T* Services() {
        return Controllers::Get<T>();
    }
    // The root configuration (set by the data controller).
    template <class T = ::Tavo::GameConfig>
    static T* Config() {
        return Pool::Get<T>();
    }
    // The per-run game-state record (replaced when an A/B variant is applied).
    template <class T = ::Tavo::Game>
    static T* Game() {
        return Pool::Get<T>();
    }
    // The player record (published by the data controller at awake).
    template <class T = ::Tavo::PlayerSecret>
    static T* PlayerData() {
        return Pool::Get<T>();
    }
};

// The shortcuts of behaviours only.
struct BehaviourShortcuts {
    // The board.
    template <class T = ::Tavo::Features::GamePlay::Grid>
    static T* Grid() {
        return Pool::Get<T>();
    }
};

}  // namespace Tavo
