#pragma once
// ScreenConsent: the consent canvas shown before the game starts: its own canvas
// drawn over everything, a loading indicator (a ring of dots) while the consent
// service answers, and the consent panel with exactly two buttons, the privacy page
// and Accept. The consent controller drives it.

#include <vector>

#include "screens/screen_ui.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Tavo {

class ScreenConsent : public ScreenUI {
public:
    Engine::GameObject* canvasConsent = nullptr;  // the root, with the canvas
    Engine::GameObject* loadingObj = nullptr;
    Engine::GameObject* panelConsent = nullptr;
    Engine::UI::Button* btnConsentURL = nullptr;
    Engine::UI::Button* btnAccept = nullptr;

    // Contract: the consent screen is not one the game's flow pauses for.
    bool IS_PAUSE_GAME() const override { return false; }

    // Builds the canvas as a root object of the active scene: shown (background and
    // loading indicator), the panel hidden.
    static ScreenConsent* Build();

    ScreenConsent();
    ~ScreenConsent() override;
    // Those alive, oldest first: a driver that looks for the panel every frame asks
    // here instead of searching the whole scene.
    static const std::vector<ScreenConsent*>& Live();
};

}  // namespace Tavo
