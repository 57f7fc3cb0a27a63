#pragma once
// PopupSetting: the settings popup of a running level. Home leaves the level for
// the home screen, Replay starts it again (each after an interstitial when the
// pacing allows); the sound and vibration switches are the player's and are kept.

#include "screens/base_popup.h"

namespace Engine::UI {
class Toggle;
}

namespace Tavo {

class PopupSetting : public BasePopup {
public:
    Engine::UI::Button* btnReplay = nullptr;
    Engine::UI::Button* btnHome = nullptr;
    Engine::UI::Toggle* toggleSound = nullptr;
    Engine::UI::Toggle* toggleVibrate = nullptr;

    // Contract: wires the buttons and switches.
    void Start() override;
    // Contract: the switches show the stored values; the buttons act once per show.
    void Show() override;
    void OnClickHome();
    void OnClickReplay();

    static PopupSetting* Build(Engine::Transform* parent);

private:
    void GoHome();
    bool m_Acted = false;
};

}  // namespace Tavo
