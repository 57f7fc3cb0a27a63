// The plain win and lose screens: a dimmed backdrop and a popping panel.
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_kit.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using namespace UIKit;
using Engine::GameObject;

namespace {
struct ResultParts {
    GameObject* root;
    GameObject* panel;
    Engine::UI::Text* title;
    Engine::UI::Text* reason;
    Engine::UI::Button* button;
};

ResultParts BuildResult(Engine::Transform* parent, const char* name, Engine::Color ribbon,
                        Engine::Color ribbonTop, const char* caption,
                        Engine::UI::ImageShape badge) {
    ResultParts r{};
    r.root = MakeStretch(name, parent);
    GameObject* dim = MakeStretch("BlackPanel", r.root->transform());
    AddPanel(dim, kDim, Engine::Color::clear(), 0, 0)->shape = Engine::UI::ImageShape::Rect;
    r.panel = MakeRect("MainPanel", r.root->transform(), {0.5f, 0.5f}, {0, 20}, {440, 460});
    AddPanel(r.panel, kPanelLight, Engine::Color::clear(), 36, 12);
    GameObject* head = MakeRect("Ribbon", r.panel->transform(), {0.5f, 1}, {0, -10}, {400, 96});
    AddPanel(head, ribbon, ribbonTop, 30, 6);
    r.title = AddText(MakeStretch("Title", head->transform()), "", kHeading);
    GameObject* star = MakeRect("Badge", r.panel->transform(), {0.5f, 0.5f}, {0, 40}, {130, 130});
    AddShape(star, badge, kAccent);
    r.reason = AddText(MakeRect("Reason", r.panel->transform(), {0.5f, 0.5f}, {0, -60}, {380, 60}),
                       "", kBody, kInk);
    r.button = MakeButton("Button", r.panel->transform(), {0.5f, 0}, {0, 70}, {260, 84}, kGreen,
                          kGreenTop, caption);
    return r;
}
}  // namespace

ScreenLevelWin* ScreenLevelWin::Build(Engine::Transform* parent) {
    ResultParts r = BuildResult(parent, "ScreenLevelWin", kAccent, kAccentTop, "Next",
                                Engine::UI::ImageShape::IconStar);
    auto* s = r.root->AddComponent<ScreenLevelWin>();
    s->mainPanel = r.panel;
    s->blackPanel = r.root->transform()->Find("BlackPanel")->gameObject();
    s->btnNext = r.button;
    s->txtTitle = r.title;
    r.title->SetText("Level Complete!");
    r.reason->SetText("Well done!");
    r.root->SetActive(false);
    return s;
}

void ScreenLevelWin::Start() {
    SetEvent(btnNext, [this] { OnClickNext(); });
}

void ScreenLevelWin::Show() {
    // The player's level already moved on: the completed one is one less.
    if (txtTitle)
        txtTitle->SetText("Level " + std::to_string(Pool::Get<PlayerSecret>()->level - 1) +
                          " Complete!");
    BasePopup::Show();
}

void ScreenLevelWin::OnClickNext() {
    auto next = [] { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{}); };
    ServicesController* services = Controllers::Get<ServicesController>();
    // Interstitials from level 4 on, paced by the game record's interval (45 seconds
    // until an A/B variant publishes another).
    if (!services || Pool::Get<PlayerSecret>()->level <= 3) return next();
    float delay = Pool::Get<::Tavo::Game>()->timeDelayFullAds;
    if (delay <= 0.0f) delay = 45.0f;
    if (services->ShowFullAdsWithTime(delay, "next_level", next))
        services->PushEvent(TrackingEvent::SFAPosition("next_level"));
}

ScreenLevelLose* ScreenLevelLose::Build(Engine::Transform* parent) {
    ResultParts r =
        BuildResult(parent, "ScreenLevelLose", kRed, Engine::Color::FromRGBA32(250, 130, 140),
                    "Retry", Engine::UI::ImageShape::IconRestart);
    auto* s = r.root->AddComponent<ScreenLevelLose>();
    s->mainPanel = r.panel;
    s->blackPanel = r.root->transform()->Find("BlackPanel")->gameObject();
    s->btnRetry = r.button;
    s->txtTitle = r.title;
    s->txtReason = r.reason;
    r.title->SetText("Level Failed");
    r.root->SetActive(false);
    return s;
}

void ScreenLevelLose::OnNewGame() {
    loseCount = 0;
}

void ScreenLevelLose::Start() {
    SetEvent(btnRetry, [this] { OnClickRetry(); });
}

void ScreenLevelLose::Show() {
    if (!IsShow) ++loseCount;
    if (txtReason)
        txtReason->SetText(loseType == Features::Common::LoseType::OutOfSpace ? "Out of space!"
                                                                              : "Out of moves!");
    BasePopup::Show();
}

void ScreenLevelLose::OnClickRetry() {
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
}

}  // namespace Tavo
