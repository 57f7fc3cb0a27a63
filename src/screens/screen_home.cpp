/*
 * Runs the home screen: it wires the buttons, rebuilds the level path on each show and slides
 * between the home and shop pages. Awake connects the play button, coin counter, bar and banner
 * event; Show then resets the pages, fills the path from the player's level and starts a delayed
 * routine that ties the path to the play button. Slides share one tween id, so a new slide, a new
 * show or the screen's destruction can stop the one in progress. While the screen is shown,
 * LateUpdate keeps the banner strips hidden, and OnDisable brings them back.
 */
#include "screens/screen_home.h"

#include "economy/currency_bank.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/bottom_bar.h"
#include "screens/close_ads_panel.h"
#include "screens/saga_map.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using Engine::UI::RectTransform;
using Features::Common::EventCallback;
using Features::Common::EventDispatcher;

namespace {
// Canvas units between the bar's top edge and the play button's centre.
constexpr float kPlayAboveBar = 95.0f;
constexpr float kSlideSeconds = 0.5f;

// Read from Pool on each call, so the result follows the player's progress. Without player data it
// falls back to level 1.
int PlayerLevel() {
    const auto* player = Pool::Get<PlayerSecret>();
    return player ? player->level : 1;
}

// Returns 0 when the config or its level table is missing.
int LastDesignedLevel() {
    const auto* config = Pool::Get<GameConfig>();
    if (!config || !config->originalLevelConfig) return 0;
    return static_cast<int>(config->originalLevelConfig->levelData.size());
}
}  // namespace

// The instance id keeps this screen's slide apart from that of another ScreenHome, which Kill
// would otherwise stop too.
std::string ScreenHome::SwitchTweenId() const {
    return "Switch" + std::to_string(gameObject()->GetInstanceID());
}

void ScreenHome::Awake() {
    EventDispatcher::RegisterListener(EventList::GamePlay::UPDATE_BANNER_HEIGHT,
                                      EventCallback{this, &ScreenHome::OnUpdateBannerHeight});
    SetEvent(btnPlay, [this] { OnClickButtonPlayGame(); });
    if (coinBank && coinBank->button)
        SetEvent(coinBank->button, [this] {
            // The coin counter asks the bar for the shop instead of sliding the pages itself.
            // Without a bar the tap does nothing.
            if (bottomBar) bottomBar->SwitchToShop();
        });
    if (bottomBar) bottomBar->OnUpdatePosition.Add([this] { AdjustButtonPlayPosition(); });
    if (sagaMap) sagaMap->currentLevelSource = [] { return PlayerLevel(); };
    BakeCurrencyTaker();
}

void ScreenHome::Start() {
    SetLevelProgress();
}

void ScreenHome::OnDestroy() {
    // Built from the same object and method as in Awake, so that the dispatcher can match the two.
    EventDispatcher::UnregisterListener(EventList::GamePlay::UPDATE_BANNER_HEIGHT,
                                        EventCallback{this, &ScreenHome::OnUpdateBannerHeight});
    Engine::DOTween::Kill(SwitchTweenId());
}

void ScreenHome::SetLevelProgress() {
    if (!sagaMap) return;
    const int level = PlayerLevel();
    // Must be set before the next call, which reads it back to work out how many levels to show.
    sagaMap->lastDesignedLevel = LastDesignedLevel();
    sagaMap->SetLevelProgress(level, level,
                              HomeSagaMap::LevelsToShow(level, sagaMap->lastDesignedLevel));
}

void ScreenHome::Show() {
    if (IsShow) return;
    m_IsFirstShowInSession = false;
    // A slide left over from the last visit would keep moving the pages after they are reset
    // below.
    Engine::DOTween::Kill(SwitchTweenId());
    const float width = RectTransform::LocalRectOf(gameObject()).size().x;
    if (groupHome) {
        groupHome->anchoredPosition = {0, 0};
        groupHome->gameObject()->SetActive(true);
    }
    if (groupShop) {
        // The shop waits one screen width to the left: at a width of 1080 it rests at x -1080,
        // where SlidePages also sends it when going home.
        groupShop->anchoredPosition = {-width, 0};
        groupShop->gameObject()->SetActive(false);
    }
    SetUpBottomBar();
    SetLevelProgress();
    if (txtPlayLevel) txtPlayLevel->SetText("Level " + std::to_string(PlayerLevel()));
    ScreenUI::Show();
    AdjustButtonPlayPosition();  // the bar may have moved before this screen listened
    if (sagaMap) {
        sagaMap->AdjustForLowLevel();
        sagaMap->m_AnchorPoint = nullptr;  // no clamp until the path has settled
        sagaMap->InitScroller();
    }
    HideBannerStrip();
    StartCoroutine(IEClampToCurrentLevel());
}

void ScreenHome::HideBannerStrip() {
    // The path runs down to the bar: the banner strip's backing goes meanwhile. The
    // strips are looked up once (they live as long as the scene).
    if (!m_HaveStrips) {
        // A flag of its own, because an empty id list is also a valid result: a scene without
        // strips is not searched again every frame.
        m_HaveStrips = true;
        for (CloseAdsPanel* panel : MultipleFind<CloseAdsPanel>(/*includeInActive=*/true))
            m_StripIds.push_back(panel->GetInstanceID());
    }
    // Ids are looked up again each time, so a strip destroyed since the search is passed over
    // instead of being reached through a dangling pointer.
    for (int id : m_StripIds)
        if (auto* panel = dynamic_cast<CloseAdsPanel*>(Engine::Object::FindByInstanceID(id));
            panel && panel->gameObject()->activeSelf())
            panel->gameObject()->SetActive(false);
}

void ScreenHome::LateUpdate() {
    if (IsShow) HideBannerStrip();
}

void ScreenHome::OnDisable() {
    const auto* player = Pool::Get<PlayerSecret>();
    // With ads off the strips stay hidden. Missing player data counts as ads on, so they come
    // back.
    if (player && player->IsServiceNoAds()) return;
    auto* services = Controllers::Get<ServicesController>();
    for (CloseAdsPanel* panel : MultipleFind<CloseAdsPanel>(/*includeInActive=*/true)) {
        panel->gameObject()->SetActive(true);
        if (services) panel->SetBannerHeight(services->GetBannerHeight(panel->CanvasScaleY()));
    }
}

Engine::Routine ScreenHome::IEClampToCurrentLevel() {
    // Real time, so a changed time scale does not stretch the wait. The pointers are tested after
    // it, not before.
    co_await Engine::WaitForSecondsRealtime(kClampDelay);
    if (sagaMap && btnPlay)
        sagaMap->SetOffsetFromPoint(btnPlay->GetComponent<RectTransform>(), kCurrentLevelOffset);
}

void ScreenHome::SetUpBottomBar() {
    if (!bottomBar) return;
    bottomBar->FitToScreenWidth();
    bottomBar->AdjustPositionWithBannerAds();
    bottomBar->OnStart();
    bottomBar->SetHomeClickAction([this] { SwitchToHomePage(); });
    bottomBar->SetShopClickAction([this] { SwitchToShopPage(); });
}

void ScreenHome::AdjustButtonPlayPosition() {
    if (!btnPlay || !bottomBar || !bottomBar->topPoint) return;
    auto* button = btnPlay->GetComponent<RectTransform>();
    auto* parent = btnPlay->transform()->parent()
                       ? btnPlay->transform()->parent()->gameObject()->GetComponent<RectTransform>()
                       : nullptr;
    if (!button || !parent) return;
    const Engine::Vector3 top = bottomBar->GetTopPoint();
    // The bar and the button have different parents, so the bar's top goes through canvas space
    // into the button's parent. A local top of y -500 puts the button at -405. Using the result as
    // an anchored position relies on the button being anchored at its parent's centre.
    const Engine::Vector2 local = parent->CanvasToLocal({top.x, top.y});
    button->anchoredPosition = {local.x, local.y + kPlayAboveBar};
}

void ScreenHome::OnClickButtonPlayGame() {
    if (!IsShow) return;  // a second tap after the level started
    // Without the services controller only the tracking is skipped; the game still starts.
    if (auto* services = Controllers::Get<ServicesController>())
        services->PushEvent(TrackingEvent::ClickBtnInMainGameFlow("play_home"));
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
}

void ScreenHome::SwitchToHomePage() {
    SlidePages(false);
}

void ScreenHome::SwitchToShopPage() {
    SlidePages(true);
}

bool ScreenHome::IsShopShowing() const {
    // The shop is also active during a slide in either direction, hence the tween test. The exact
    // comparison relies on the slide ending on its target of 0.
    return groupShop && groupShop->gameObject()->activeSelf() &&
           !Engine::DOTween::IsTweening(SwitchTweenId()) && groupShop->anchoredPosition.x == 0.0f;
}

// Both pages move by one width together. At 1080, going to the shop takes home from 0 to 1080 and
// the shop from -1080 to 0; going home reverses both. Killing the earlier slide also drops its
// closing callback, which could otherwise hide the page now coming in. The new slide starts from
// wherever the pages stand, so a change of mind halfway does not jump.
void ScreenHome::SlidePages(bool toShop) {
    if (!groupHome || !groupShop) return;
    Engine::DOTween::Kill(SwitchTweenId());
    const float width = RectTransform::LocalRectOf(gameObject()).size().x;
    RectTransform* coming = toShop ? groupShop : groupHome;
    RectTransform* leaving = toShop ? groupHome : groupShop;
    coming->gameObject()->SetActive(true);
    const Engine::Vector2 homeTo{toShop ? width : 0.0f, 0};
    const Engine::Vector2 shopTo{toShop ? 0.0f : -width, 0};
    auto move = [](RectTransform* rt, Engine::Vector2 to) {
        // The tween keeps an id, not the pointer: if the page is destroyed midway, the getter
        // gives a zero vector and the setter does nothing.
        const int id = rt->GetInstanceID();
        auto find = [id] {
            return dynamic_cast<RectTransform*>(Engine::Object::FindByInstanceID(id));
        };
        return Engine::DOTween::To<Engine::Vector2>(
            [find] {
                auto* r = find();
                return r ? r->anchoredPosition : Engine::Vector2{};
            },
            [find](Engine::Vector2 v) {
                if (auto* r = find()) r->anchoredPosition = v;
            },
            to, kSlideSeconds);
    };
    // The leaving page is switched off only after both moves, which run side by side, have ended;
    // sooner, it would vanish while still in view.
    const int leavingId = leaving->gameObject()->GetInstanceID();
    Engine::DOTween::Sequence()
        .SetId(SwitchTweenId())
        .SetTarget(gameObject())
        .Append(move(groupHome, homeTo).SetEase(Engine::Ease::OutCubic))
        .Join(move(groupShop, shopTo).SetEase(Engine::Ease::OutCubic))
        .AppendCallback([leavingId] {
            if (auto* o =
                    dynamic_cast<Engine::GameObject*>(Engine::Object::FindByInstanceID(leavingId)))
                o->SetActive(false);
        });
}

Engine::Routine ScreenHome::RefreshSagaMap() {
    co_await Engine::NextFrame();
    co_await Engine::WaitForEndOfFrame();
    if (sagaMap) sagaMap->InitScroller();
}

void ScreenHome::BakeCurrencyTaker() {
    // Covers the takers below this screen, including the free coin pack's, which Build creates
    // without a bank. coinBank has to be set by then.
    AssignCoinBankToTakers(transform(), coinBank);
}

void ScreenHome::OnUpdateBannerHeight(const std::any&) {
    // The payload is not used. The play button is not moved here either; it follows through the
    // bar's OnUpdatePosition, connected in Awake.
    if (bottomBar) bottomBar->AdjustPositionWithBannerAds();
}

}  // namespace Tavo
