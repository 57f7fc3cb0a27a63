// The settings popup: two switches (sound, vibration) and two ways out of the level.
#include "screens/popup_setting.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/game.h"
#include "flow/game_settings.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"
#include "screens/ui_kit.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using namespace UIKit;
using Engine::Color;
using Engine::GameObject;
using Engine::UI::ImageShape;

namespace {
// Without a services hub the event is dropped, so callers need no check of their own.
void Push(const TrackingEvent::AnalyticEvent& event) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(event);
}

// Runs `then` after an interstitial when the pacing allows (from level 4 on, the
// run's interval apart), at once otherwise; reports the ad's position when one ran.
void AfterInterstitial(const char* position, std::function<void()> then) {
    auto* services = Controllers::Get<ServicesController>();
    if (!services) {
        // Without a hub the action still has to run, or the button that asked would do nothing.
        then();
        return;
    }
    // Read at each request: an applied A/B variant replaces the record.
    const auto* game = Pool::Get<Game>();
    // The action is handed over to the hub here, so nothing below may use it; the position is
    // reported only when the call returns true.
    if (services->ShowFullAdsWithTimeAndCondition(game->ShowFullAdsCondition(),
                                                  game->timeDelayFullAds, std::move(then), nullptr,
                                                  position))
        Push(TrackingEvent::SFAPosition(position));
}

// A labelled on/off switch: grey track with the knob left, or green with it right.
Engine::UI::Toggle* MakeSwitch(Engine::Transform* panel, const char* label, float y) {
    GameObject* row = MakeRect(label, panel, {0.5f, 0.5f}, {0, y}, {380, 72});
    AddText(MakeRect("Label", row->transform(), {0, 0.5f}, {110, 0}, {220, 60}), label, kHeading,
            kInk, Engine::TextAlign::Left)
        ->shadowOffset = 0;
    GameObject* track = MakeRect("Switch", row->transform(), {1, 0.5f}, {-62, 0}, {112, 58});
    auto* off = AddPanel(track, Color::FromRGBA32(190, 184, 210), Color::clear(), 29, 0);
    GameObject* knobOff = MakeRect("Knob", track->transform(), {0, 0.5f}, {29, 0}, {46, 46});
    AddShape(knobOff, ImageShape::Circle, Color::white());
    GameObject* on = MakeStretch("On", track->transform());
    // The green overlay lies over the grey track and covers it while the switch is on; it takes no
    // raycasts, leaving them to the track, which carries the toggle.
    AddPanel(on, kGreen, kGreenTop, 29, 0)->raycastTarget = false;
    AddShape(MakeRect("Knob", on->transform(), {1, 0.5f}, {-29, 0}, {46, 46}), ImageShape::Circle,
             Color::white());
    auto* toggle = track->AddComponent<Engine::UI::Toggle>();
    toggle->targetGraphic = off;
    toggle->checkmark = on;
    // Starts on without notifying; Show later replaces this with the stored value.
    toggle->SetIsOn(true, false);
    return toggle;
}
}  // namespace

PopupSetting* PopupSetting::Build(Engine::Transform* parent) {
    GameObject* root = MakeStretch("PopupSetting", parent);
    GameObject* dim = AddBackdrop(root->transform());
    GameObject* panel = MakeRect("MainPanel", root->transform(), {0.5f, 0.5f}, {0, 20}, {440, 520});
    AddPanel(panel, kPanelLight, Color::clear(), 36, 12);
    AddRibbon(panel->transform(), {400, 90}, 10, kPanel, kPanelTop, "Settings");

    auto* p = root->AddComponent<PopupSetting>();
    p->mainPanel = panel;
    p->blackPanel = dim;
    p->btnClose = MakeButton("BtnClose", panel->transform(), {1, 1}, {-8, -8}, {64, 64}, kRed,
                             Color::FromRGBA32(250, 130, 140), "X");
    p->toggleSound = MakeSwitch(panel->transform(), "Sound", 110);
    p->toggleVibrate = MakeSwitch(panel->transform(), "Vibration", 20);
    // Home and Replay sit at -102 and 102, so their centres are 204 apart and the 184 wide buttons
    // leave a gap of 20.
    p->btnHome = MakeButton("BtnHome", panel->transform(), {0.5f, 0}, {-102, 80}, {184, 88},
                            kAccent, kAccentTop, "Home");
    p->btnReplay = MakeButton("BtnReplay", panel->transform(), {0.5f, 0}, {102, 80}, {184, 88},
                              kGreen, kGreenTop, "Replay");
    // Built inactive, so the popup stays unseen until it is shown.
    root->SetActive(false);
    return p;
}

void PopupSetting::Start() {
    SetEvent(btnHome, [this] { OnClickHome(); });
    SetEvent(btnReplay, [this] { OnClickReplay(); });
    // Assignment replaces the handlers instead of adding to them, and the lambdas capture nothing,
    // so they do not depend on the popup's lifetime.
    if (toggleSound) toggleSound->onValueChanged = {[](bool on) { GameSettings::SetSoundOn(on); }};
    if (toggleVibrate)
        toggleVibrate->onValueChanged = {[](bool on) { GameSettings::SetVibrateOn(on); }};
}

void PopupSetting::Show() {
    // A repeated call while the popup is open must stop here: going on would clear m_Acted and let
    // a second way out run.
    if (IsShow) return;
    m_Acted = false;
    // Set silently, because a notification would run the handler from Start and write the value
    // just read back to the settings.
    if (toggleSound) toggleSound->SetIsOn(GameSettings::IsSoundOn(), /*notify=*/false);
    if (toggleVibrate) toggleVibrate->SetIsOn(GameSettings::IsVibrateOn(), /*notify=*/false);
    // The base shows the popup last, when the switches and the flag are already up to date.
    BasePopup::Show();
}

void PopupSetting::OnClickHome() {
    if (m_Acted) return;  // one way out per show, however fast the taps come
    // OnClickReplay tests the same flag, so a tap on Home followed by one on Replay leads home
    // only.
    m_Acted = true;
    // The action may run after the popup is gone, so it carries the instance id, not the pointer;
    // a failed lookup or cast gives null and nothing happens.
    const int id = GetInstanceID();
    AfterInterstitial("home_setting", [id] {
        if (auto* p = dynamic_cast<PopupSetting*>(Engine::Object::FindByInstanceID(id)))
            p->GoHome();
    });
}

void PopupSetting::GoHome() {
    Push(TrackingEvent::ClickBtnInMainGameFlow("home_setting"));
    // Hidden before the group is looked up, so the popup closes even when there is no UIGroup to
    // switch screens.
    Hide();
    UIGroup* ui = Pool::Get<UIGroup>();
    if (!ui) return;
    if (ScreenInGame* inGame = ui->GetScreenInGame()) ui->HideScreen(inGame, false);
    if (auto* home = Pool::Get<ScreenHome>()) ui->ShowScreen(home);
}

void PopupSetting::OnClickReplay() {
    if (m_Acted) return;
    m_Acted = true;
    // Captures nothing: the restart goes out as an event and does not need the popup to be alive.
    AfterInterstitial("replay", [] {
        Push(TrackingEvent::ClickBtnInMainGameFlow("replay"));
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
    });
}

}  // namespace Tavo
