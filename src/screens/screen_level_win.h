#pragma once
// ScreenLevelWin: the screen after a won level. A plain version: the completed
// level, and Next, which starts the next level ("GamePlay.NEW_GAME"). Coins, the
// doubling ad and the interstitial come with the full win screen.

#include "screens/base_popup.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class ScreenLevelWin : public BasePopup {
public:
    Engine::UI::Button* btnNext = nullptr;
    Engine::UI::Text* txtTitle = nullptr;

    void Start() override;
    void Show() override;
    void OnClickNext();

    static ScreenLevelWin* Build(Engine::Transform* parent);
};

}  // namespace Tavo
