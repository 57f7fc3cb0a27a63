/*
 * Builds the consent canvas in code and keeps a list of the ScreenConsent components now alive.
 * Build lays a backdrop, a ring of loading dots and the consent panel under one root, then hands
 * back the component with its fields pointing at those parts. Creating the component enters it in
 * the list and destroying it takes it out, so a driver can find the screen through Live without
 * holding a pointer. Build attaches no click handlers; that is left to whoever drives the screen.
 */
#include "screens/screen_consent.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/ui_kit.h"

namespace Tavo {

using Engine::GameObject;
using namespace UIKit;

namespace {
constexpr int kLoadingDots = 8;
constexpr float kLoadingRadius = 44.0f;

// Never destroyed: a screen torn down while the program exits still finds it.
std::vector<ScreenConsent*>& LiveList() {
    static auto* live = new std::vector<ScreenConsent*>();
    return *live;
}
}  // namespace

ScreenConsent::ScreenConsent() {
    LiveList().push_back(this);
}

ScreenConsent::~ScreenConsent() {
    auto& live = LiveList();
    // Removing this way keeps the rest in order, which is what makes Live oldest first.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// This is the list itself, not a copy: creating or destroying a ScreenConsent while looping over
// it invalidates the loop's iterators.
const std::vector<ScreenConsent*>& ScreenConsent::Live() {
    return LiveList();
}

ScreenConsent* ScreenConsent::Build() {
    GameObject* root = GameObject::Create("CanvasConsent");
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->cameraDepth = 20.0f;  // over the game's own screens

    GameObject* back = MakeStretch("Background", root->transform());
    AddPanel(back, kPanel, kPanel, 0, 0)->shape = Engine::UI::ImageShape::Rect;

    GameObject* loading = MakeRect("Loading", root->transform(), {0.5f, 0.5f}, {0, 0}, {120, 120});
    for (int i = 0; i < kLoadingDots; ++i) {
        // Sine for x and cosine for y start the ring at the top and run clockwise: dot 0 is at (0,
        // 44) and dot 2, a quarter turn on, at (44, 0).
        const float a = 6.2831853f * static_cast<float>(i) / kLoadingDots;
        GameObject* dot =
            MakeRect("Dot" + std::to_string(i), loading->transform(), {0.5f, 0.5f},
                     {kLoadingRadius * std::sin(a), kLoadingRadius * std::cos(a)}, {18, 18});
        AddShape(dot, Engine::UI::ImageShape::Circle, kAccent);
    }

    GameObject* panel =
        MakeRect("PanelConsent", root->transform(), {0.5f, 0.5f}, {0, 0}, {460, 560});
    AddPanel(panel, kPanelLight, Engine::Color::clear(), 36, 12);
    AddRibbon(panel->transform(), {420, 96}, 10, kAccent, kAccentTop, "Your privacy");
    Engine::UI::Text* body =
        AddText(MakeRect("Message", panel->transform(), {0.5f, 0.5f}, {0, 70}, {400, 220}),
                "We and our ad partners use data from this device to show ads that fit you and "
                "to measure them. Read how in our privacy policy. Tap Accept to agree and play.",
                kBody, kInk);
    body->wrap = true;

    // The component sits on the panel, not the root, so its own gameObject is the panel. Use
    // canvasConsent to reach the whole canvas.
    auto* screen = panel->AddComponent<ScreenConsent>();
    screen->canvasConsent = root;
    screen->loadingObj = loading;
    screen->panelConsent = panel;
    screen->btnConsentURL = MakeButton("BtnConsentURL", panel->transform(), {0.5f, 0}, {0, 170},
                                       {320, 72}, kPanel, kPanelTop, "Privacy Policy");
    screen->btnAccept = MakeButton("BtnAccept", panel->transform(), {0.5f, 0}, {0, 76}, {320, 84},
                                   kGreen, kGreenTop, "Accept");
    panel->SetActive(false);
    return screen;
}

}  // namespace Tavo
