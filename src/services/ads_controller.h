#pragma once
// AdsController: the scene's ad flow outside the services hub. On
// "GamePlay.END_LEVEL_ADS" it asks for a paced interstitial and then starts a new
// game; when the ads are ready ("Service.INIT_AD_DONE", or at start in the editor)
// and whenever no-ads changes it updates the banner-area panels. Whenever what the
// panels reserve changes (also when a screen switches a panel off or on) it tells
// the screens ("Gameplay.UPDATE_BANNER_HEIGHT", payload: the reserved height in
// canvas units, a float) so they keep their controls above the banner.

#include <utility>
#include <vector>

#include "engine/object.h"

#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"

namespace Tavo {

class CloseAdsPanel;

class AdsController : public BaseGameBehaviour,
                      public IController,
                      public IEventListener,
                      public IEventStart,
                      public IEventLateUpdate {
public:
    void LocateController() override;
    bool IsActive() const override;
    // Contract: in the editor (no ad SDK), lays the panels out at once.
    void BehaviourStart() override;
    // Contract: every frame; tells the screens when the reserved height changed.
    void BehaviourLateUpdate(float deltaTime) override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

    // Each banner-area panel of the scene: off with no-ads, otherwise on and as high
    // as the hub's banner height for its canvas; then tells the screens.
    void UpdateBannerPanels();
    // What the banner takes of the bottom of the view, in canvas units (0: nothing).
    static float ReservedBannerHeight();
    // The display's horizontal and vertical dots per inch.
    static std::pair<float, float> GetNativeDPI();

private:
    void FindPanels();
    void RaiseIfChanged(bool always);
    std::vector<Engine::WeakRef<CloseAdsPanel>> m_Panels;
    float m_LastReserved = -1.0f;
};

}  // namespace Tavo
