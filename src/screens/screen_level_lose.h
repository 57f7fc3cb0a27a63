#pragma once
// ScreenLevelLose: the screen after a lost level. A plain version: why the level
// was lost, and Retry, which plays it again ("GamePlay.NEW_GAME"). Continues for
// coins or an ad come with the full lose screen.

#include "level_data/common_types.h"
#include "screens/base_popup.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class ScreenLevelLose : public BasePopup {
public:
    Features::Common::LoseType loseType = Features::Common::LoseType::OutOfMoves;
    int loseCount = 0;  // losses of the current level
    Engine::UI::Button* btnRetry = nullptr;
    Engine::UI::Text* txtTitle = nullptr;
    Engine::UI::Text* txtReason = nullptr;

    // Contract: a new level starts; the loss count starts again.
    void OnNewGame();
    void Start() override;
    void Show() override;
    void OnClickRetry();

    static ScreenLevelLose* Build(Engine::Transform* parent);
};

}  // namespace Tavo
