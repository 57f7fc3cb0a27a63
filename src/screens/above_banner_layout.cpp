/*
 * Lifts a UI element above the banner by rewriting its anchored y from a base recorded in Awake.
 * The reserved height comes from the ads controller until an event supplies one, and is then
 * remembered for later enables. Awake must run first, since each placement starts from that base.
 */
#include "screens/above_banner_layout.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "services/ads_controller.h"

namespace Tavo {

using Features::Common::EventCallback;
using Features::Common::EventDispatcher;

namespace {
const Engine::UI::Canvas* CanvasOf(Engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Engine::UI::Canvas>()) return c;
    return nullptr;
}
}  // namespace

void AboveBannerLayout::Awake() {
    if (auto* rect = gameObject()->GetComponent<Engine::UI::RectTransform>())
        m_BaseY = rect->anchoredPosition.y;
    EventDispatcher::RegisterListener(
        EventList::GamePlay::UPDATE_BANNER_HEIGHT,
        EventCallback{this, &AboveBannerLayout::OnUpdateBannerHeight});
    m_Listening = true;
}

void AboveBannerLayout::OnEnable() {
    if (!m_HeightKnown) {
        m_Height = AdsController::ReservedBannerHeight();
        m_HeightKnown = true;
    }
    Apply(m_Height);
}

void AboveBannerLayout::OnDestroy() {
    if (m_Listening)
        EventDispatcher::UnregisterListener(
            EventList::GamePlay::UPDATE_BANNER_HEIGHT,
            EventCallback{this, &AboveBannerLayout::OnUpdateBannerHeight});
    m_Listening = false;
}

void AboveBannerLayout::OnUpdateBannerHeight(const std::any& data) {
    // Only an exact float is accepted; a payload of another type leaves the layout alone.
    if (const float* height = std::any_cast<float>(&data)) {
        m_Height = *height;
        m_HeightKnown = true;
        Apply(*height);
    }
}

void AboveBannerLayout::Apply(float reservedHeight) {
    auto* rect = gameObject()->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    float below = 0.0f;  // what already lies under the element's parent
    if (insideSafeArea) {
        // Canvas coordinates are taken from its centre: with a height of 1920 and a safe area
        // starting at -900, this gives 60.
        if (const Engine::UI::Canvas* canvas = CanvasOf(transform()))
            below = canvas->SafeAreaRect().min.y + canvas->canvasSize().y * 0.5f;
    }
    // With 60 below, a reserved height of 150 lifts the element by 90, and one under 60 by
    // nothing. Starting from m_BaseY keeps repeated calls from adding up.
    rect->anchoredPosition.y = m_BaseY + std::max(0.0f, reservedHeight - below);
}

}  // namespace Tavo
