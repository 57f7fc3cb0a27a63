#pragma once
// CheatCodeController: the game's entries of the developer panel (set the level,
// the level editor on the player's level, force a win or a loss, no-ads, the live
// fields of the game-state record) and the desktop keyboard shortcuts: R new game,
// T win, Y lose, right / left arrow next / previous level. It reports the panel's opening to
// analytics.

#include "framework/base_game_behaviour.h"
#include "framework/registration.h"

namespace Tavo::Modules {

class CheatCodeView;

class CheatCodeController : public BaseGameBehaviour, public IController {
public:
    void LocateController() override;
    // Contract: once before the first update; adds the entries and listens to the panel.
    void Start() override;
    // Contract: every frame; the keyboard shortcuts (not on phones).
    void Update() override;

    // The game's entries; also run again by the panel's opening for the Game record.
    static void AddGameEntries(CheatCodeView& view);
    static void AddGameRecordEntries(CheatCodeView& view);
};

}  // namespace Tavo::Modules
