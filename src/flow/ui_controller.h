#pragma once
// UIController: which screen is in front, and when: the in-game screen on a new
// game or a continue, the win screen 1.5 s after a win (the in-game screen locked
// at once), the lose screen with the loss's type.

#include "engine/routine.h"
#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/registration.h"

namespace Tavo {

class UIController : public BaseGameBehaviour, public IController, public IEventListener {
public:
    static constexpr float kWinScreenDelay = 1.5f;

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

private:
    Engine::Routine IEShowWinScreen();
};

}  // namespace Tavo
