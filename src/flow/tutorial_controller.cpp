/*
 * Lets a routine pause until a named bus event arrives: WaitForEvent files a shared wait under the
 * name, IEWait checks its flag once a frame, and OnEventRaise clears the flag.
 */
#include "flow/tutorial_controller.h"

#include "flow/player_secret.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo {

void TutorialController::LocateController() {
    Controllers::Add(this);
}

bool TutorialController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

std::shared_ptr<EventYieldWait> TutorialController::WaitForEvent(const std::string& gameEvent) {
    auto wait = std::make_shared<EventYieldWait>();
    // The map holds one wait per name, so an event releases just the newest one.
    m_DictYieldWait[gameEvent] = wait;
    return wait;
}

Engine::Routine TutorialController::IEWait(std::shared_ptr<EventYieldWait> wait) {
    while (wait->isKeepWaiting)
        co_await Engine::NextFrame();
}

Engine::Routine TutorialController::IETemplate() {
    m_TemplateRunning = true;
    co_await IEWait(WaitForEvent("EventList.GamePlay.GAME_EVENT_1"));
    co_await IEWait(WaitForEvent("EventList.GamePlay.GAME_EVENT_2"));
    m_TemplateRunning = false;
}

void TutorialController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::GamePlay::NEW_GAME && Pool::Get<PlayerSecret>()->level < 2)
        StartCoroutine(IETemplate());
    auto it = m_DictYieldWait.find(std::string(gameEvent));
    if (it != m_DictYieldWait.end()) {
        // The polling routine holds its own shared pointer, so the wait outlives the erased entry
        // and its cleared flag is still seen.
        it->second->isKeepWaiting = false;
        m_DictYieldWait.erase(it);
    }
}

}  // namespace Tavo
