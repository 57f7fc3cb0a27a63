#pragma once
// AboveBannerLayout: keeps a bottom-anchored element of a screen (the in-game booster
// bar) clear of the bottom banner. It remembers the element's own height above the
// bottom and adds what the banner takes of the view, whenever the banner area
// changes ("Gameplay.UPDATE_BANNER_HEIGHT") and each time the screen comes up.

#include <any>

#include "engine/component.h"

namespace Tavo {

class AboveBannerLayout : public Engine::Behaviour {
public:
    // The element lies inside the safe area, whose bottom inset the banner already
    // counts.
    bool insideSafeArea = true;

    // Contract: once, before the first OnEnable; keeps the authored position.
    void Awake() override;
    // Contract: follows the banner area while the element lives.
    void OnEnable() override;
    void OnDestroy() override;

    // Moves the element so that its authored layout starts above `reservedHeight`
    // (canvas units from the bottom of the view).
    void Apply(float reservedHeight);

private:
    void OnUpdateBannerHeight(const std::any& data);
    float m_BaseY = 0.0f;
    bool m_Listening = false;
    // The last height heard; asked of the ads controller only before the first event,
    // so showing a screen again costs no search of the scene.
    float m_Height = 0.0f;
    bool m_HeightKnown = false;
};

}  // namespace Tavo
