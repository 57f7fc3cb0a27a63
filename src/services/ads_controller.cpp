/*
 * Connects the level-end and ads-ready events to the services hub, and keeps the screens informed
 * of the height the banner panels take. UpdateBannerPanels sets the panels from the hub's state
 * and announces the result; BehaviourLateUpdate then compares the panels' current height with
 * m_LastReserved and announces only a difference. Both read the panels through m_Panels, which
 * FindPanels rebuilds at start and at each UpdateBannerPanels.
 */
#include "services/ads_controller.h"

#include <algorithm>
#include <any>

#include "engine/application.h"
#include "engine/camera.h"
#include "flow/game.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "screens/close_ads_panel.h"
#include "services/services_controller.h"

namespace Tavo {

void AdsController::LocateController() {
    Controllers::Add(this);
}

bool AdsController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

void AdsController::BehaviourStart() {
    FindPanels();
    if (Engine::Application::isEditor()) UpdateBannerPanels();
}

void AdsController::BehaviourLateUpdate(float) {
    RaiseIfChanged(false);
}

void AdsController::FindPanels() {
    m_Panels.clear();
    for (CloseAdsPanel* panel : MultipleFind<CloseAdsPanel>(true))
        m_Panels.emplace_back(panel);
}

// The tallest panel counts, not the sum. m_LastReserved starts at -1 and the height here is at
// least 0, so the first call announces even a height of 0.
void AdsController::RaiseIfChanged(bool always) {
    float reserved = 0.0f;
    for (const auto& ref : m_Panels)
        if (CloseAdsPanel* panel = ref.Get())
            reserved = std::max(reserved, panel->ReservedHeight());
    if (!always && reserved == m_LastReserved) return;
    m_LastReserved = reserved;
    Features::Common::EventDispatcher::RaiseEvent(EventList::GamePlay::UPDATE_BANNER_HEIGHT,
                                                  std::any(reserved));
}

void AdsController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::GamePlay::END_LEVEL_ADS) {
        ServicesController* services = Services();
        auto newGame = [] { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME); };
        // With no hub there is nobody to call back, so the new game starts at once and the flow
        // doesn't stall after a level.
        if (!services) {
            newGame();
            return;
        }
        // The record is read now: an applied A/B variant replaces it.
        services->ShowFullAdsWithTime(Game()->timeDelayFullAds, "", newGame);
    } else if (gameEvent == EventList::Service::INIT_AD_DONE) {
        UpdateBannerPanels();
    }
}

void AdsController::UpdateBannerPanels() {
    FindPanels();
    ServicesController* services = Services();
    // A missing hub counts as no-ads, which is what lets the loop use `services` unchecked once
    // noAds is false.
    bool noAds = !services || services->GetServiceData().isNoAds ||
                 (services->config && services->config->IsNoAds);
    for (CloseAdsPanel* panel : MultipleFind<CloseAdsPanel>(true)) {
        if (noAds) {
            panel->gameObject()->SetActive(false);
            continue;
        }
        panel->gameObject()->SetActive(true);
        panel->SetBannerHeight(services->GetBannerHeight(panel->CanvasScaleY()));
    }
    RaiseIfChanged(true);
}

// Searches the scene on each call, since a static method has no m_Panels to read.
float AdsController::ReservedBannerHeight() {
    float height = 0.0f;
    for (CloseAdsPanel* panel : Engine::FindObjectsOfType<CloseAdsPanel>(true))
        height = std::max(height, panel->ReservedHeight());
    return height;
}

std::pair<float, float> AdsController::GetNativeDPI() {
    float dpi = Engine::Screen::dpi();
    return {dpi, dpi};
}

}  // namespace Tavo
