#pragma once
// CloseAdsPanel: the strip of the UI canvas right above the bottom banner. It marks
// the banner area (an "AD" tag at its bottom right) and tells the screens how much
// of the bottom of the view the banner takes, so they lay their controls out above
// it. The ads controller sets its height when the banner comes up; with no-ads on
// it is switched off and reserves nothing.

#include "engine/component.h"

namespace Engine::UI {
class Canvas;
}

namespace Tavo {

class CloseAdsPanel : public Engine::Behaviour {
public:
    // Height of the strip itself (its centre sits this much above the banner).
    static constexpr float kPanelHeight = 120.0f;

    // The canvas the panel lies on (its scale turns banner pixels into canvas units).
    Engine::UI::Canvas* canvas = nullptr;

    // Screen pixels per canvas unit of the panel's canvas (1 without a canvas).
    float CanvasScaleY() const;
    // Records the banner's height (canvas units, safe-area bottom included, as the
    // services hub reports it), logs it and moves the strip on top of the banner.
    void SetBannerHeight(float height);
    float BannerHeight() const { return m_BannerHeight; }
    // What the banner takes of the bottom of the view: the height while the panel is
    // on, else 0.
    float ReservedHeight() const;

    // The strip with its tag, under `canvasRoot` (the UI canvas's object).
    static CloseAdsPanel* Build(Engine::Transform* canvasRoot, Engine::UI::Canvas* canvas);

private:
    float m_BannerHeight = 0.0f;
};

}  // namespace Tavo
