#pragma once
// IData marks plain data records: default member initialisers, a parameterless
// constructor and a declared JSON shape. IDataExt gives such records the shared
// shortcuts (Services, Game, GamePlay, PlayerData, UI, Config).

#include "framework/game_shortcuts.h"

namespace Tavo {

struct IData {};

struct IDataExt : GameShortcuts {};

}  // namespace Tavo
