/*
 * Places a strip along the bottom of the canvas, above the banner, and reports how much height the
 * banner takes. Build makes the strip switched off, and SetBannerHeight stores the height and
 * moves the strip without switching it on. ReservedHeight therefore stays 0 until other code
 * activates the object.
 */
#include "screens/close_ads_panel.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_kit.h"

namespace Tavo {

using namespace UIKit;

float CloseAdsPanel::CanvasScaleY() const {
    if (!canvas) return 1.0f;
    float units = canvas->canvasSize().y;
    // A canvas without height gives 1 instead of a division by zero; 2400 pixels over 1200 units
    // gives 2.
    return units > 0.0f ? static_cast<float>(Engine::Screen::height()) / units : 1.0f;
}

void CloseAdsPanel::SetBannerHeight(float height) {
    m_BannerHeight = height;
    Engine::Debug::LogWarning("update banner height: " + Engine::Json::FloatToTree(height).dump());
    auto* rect = gameObject()->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    // The safe-area inset is part of the height but the strip already stands on the
    // view's bottom edge.
    float safeBottom = Engine::Screen::safeArea().y;
    // Half the strip, 60, lifts its centre so that its lower edge meets the banner's top: height
    // 150 with no inset gives y 210.
    rect->anchoredPosition.y = height + kPanelHeight / 2 - safeBottom;
}

float CloseAdsPanel::ReservedHeight() const {
    return gameObject()->activeInHierarchy() ? m_BannerHeight : 0.0f;
}

CloseAdsPanel* CloseAdsPanel::Build(Engine::Transform* canvasRoot, Engine::UI::Canvas* canvas) {
    Engine::GameObject* strip =
        MakeRect("CloseAdsPanel", canvasRoot, {0.5f, 0}, {0, -kPanelHeight}, {540, kPanelHeight});
    auto* rect = strip->GetComponent<Engine::UI::RectTransform>();
    // Anchors across the full width with a zero sizeDelta.x make the strip follow the canvas's
    // width, replacing the 540 passed above.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->sizeDelta = {0, kPanelHeight};
    Engine::GameObject* tag = MakeRect("Tag", strip->transform(), {1, 0}, {-40, 16}, {56, 28});
    AddPanel(tag, Engine::Color{0.1f, 0.08f, 0.2f, 0.55f}, Engine::Color::clear(), 10, 0)
        ->raycastTarget = false;
    AddText(MakeStretch("Caption", tag->transform()), "AD", kCaption);
    auto* panel = strip->AddComponent<CloseAdsPanel>();
    panel->canvas = canvas;
    // Nothing to mark until the banner comes up.
    strip->SetActive(false);
    return panel;
}

}  // namespace Tavo
