#pragma once
// TutorialController: a routine that can wait for named controller-bus events.
// On a new game below level 2 it starts the template routine, which waits for two
// events nothing raises (the board's own first-play hints are separate).

#include <map>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/registration.h"

namespace Tavo {

// A wait that lasts while isKeepWaiting is set.
struct EventYieldWait {
    bool isKeepWaiting = true;
};

class TutorialController : public BaseGameBehaviour, public IController, public IEventListener {
public:
    std::map<std::string, std::shared_ptr<EventYieldWait>> m_DictYieldWait;

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    // A new wait registered under the name (replacing one already there).
    std::shared_ptr<EventYieldWait> WaitForEvent(const std::string& gameEvent);
    bool IsTemplateRunning() const { return m_TemplateRunning; }

private:
    Engine::Routine IETemplate();
    Engine::Routine IEWait(std::shared_ptr<EventYieldWait> wait);
    bool m_TemplateRunning = false;
};

}  // namespace Tavo
