#include "board/tutorial.h"

#include "framework/event_dispatcher.h"
#include "framework/event_list.h"

namespace Tavo::Features::Tutorial {

void FirstPlayTutorial::Listen(bool on) {
    if (on == m_Listening) return;
    m_Listening = on;
    using Common::EventDispatcher;
    Common::EventCallback callback{this, &FirstPlayTutorial::OnDropABlock};
    if (on)
        EventDispatcher::RegisterListener(EventList::GamePlay::DROP_A_BLOCK, callback);
    else
        EventDispatcher::UnregisterListener(EventList::GamePlay::DROP_A_BLOCK, callback);
}

void FirstPlayTutorial::StartTutorial() {
    m_IsRunning = true;
    if (dragToMove) dragToMove->SetActive(true);
    gameObject()->SetActive(true);
    Listen(true);
}

// The tutorial stays shown after the first release (only the hint hides) and keeps
// listening until it is disposed with its level: every later release on level 1
// completes it again, which sets the level controller's state back to Beginning, a
// state that gates nothing a release could reach.
void FirstPlayTutorial::OnDropABlock(const std::any&) {
    if (dragToMove) dragToMove->SetActive(false);
    Common::EventDispatcher::RaiseEvent(EventList::GamePlay::COMPLETE_TUTORIAL);
    m_IsRunning = false;
}

void FirstPlayTutorial::Dispose() {
    m_IsRunning = false;
    Listen(false);
    if (dragToMove) dragToMove->SetActive(false);
    gameObject()->SetActive(false);
}

void FirstPlayTutorial::OnDisable() {
    Listen(false);
}

void FirstPlayTutorial::OnDestroy() {
    Listen(false);
}

}  // namespace Tavo::Features::Tutorial
