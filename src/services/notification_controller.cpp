/*
 * Decides from the player's level when the notification behaviour gets initialised, either at
 * start or on a level win. Until then the behaviour's own pause and quit handling schedules
 * nothing.
 */
#include "services/notification_controller.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "services/notification_behaviour.h"

namespace Tavo::Modules {

namespace {
int PlayerLevel() {
    const PlayerSecret* player = Pool::Get<PlayerSecret>();
    return player ? player->level : 1;
}
}  // namespace

void NotificationController::LocateController() {
    Controllers::Add(this);
}

bool NotificationController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

NotificationBehaviour* NotificationController::Behaviour() {
    if (!notificationBehaviour)
        notificationBehaviour = Engine::FindObjectOfType<NotificationBehaviour>();
    return notificationBehaviour;
}

void NotificationController::BehaviourStart() {
    if (PlayerLevel() < m_LevelNoti) return;
    // Without a behaviour the flag stays false, so a later win can still initialise it.
    if (NotificationBehaviour* behaviour = Behaviour()) {
        behaviour->Init();
        m_IsInitNoti = true;
    }
}

void NotificationController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::GamePlay::LEVEL_WIN) RequestNotification();
}

void NotificationController::RequestNotification() {
    // With m_LevelNoti at 4, a win at level 4 stops here and one at level 5 goes on.
    if (PlayerLevel() < m_LevelNoti + 1) return;
    NotificationBehaviour* behaviour = Behaviour();
    if (!behaviour) return;
    // Init adds a panel entry, so it is skipped when already done; authorization is requested on
    // each qualifying win.
    if (!m_IsInitNoti) behaviour->Init();
    behaviour->Notification().RequestAuthorization();
    m_IsInitNoti = true;
}

}  // namespace Tavo::Modules
