#pragma once
// ScreenLevelLose: the screen after a lost level. It says why the level was lost and
// offers a continue for coins, dearer with every loss of the same level, and Retry,
// which plays the level again ("GamePlay.NEW_GAME") after an interstitial when the
// pacing allows. On the first loss of an attempt it also offers a continue for a
// watched rewarded ad. A continue grants the booster that undoes the loss: extra
// moves when out of moves, cleared lines when out of space. Each show acts on one
// tap only; an ad that fails or is closed early grants nothing.

#include "level_data/common_types.h"
#include "screens/base_popup.h"
#include "screens/rewarded_offer.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class CurrencyBank;

class ScreenLevelLose : public BasePopup {
public:
    Features::Common::LoseType loseType = Features::Common::LoseType::OutOfMoves;
    int lostCount = 0;                          // shows since the last new game
    Engine::UI::Button* btnContinue = nullptr;  // continue for a rewarded ad
    Engine::UI::Button* btnBuy = nullptr;
    Engine::UI::Button* btnRetry = nullptr;
    Engine::UI::Text* txtTitle = nullptr;
    Engine::UI::Text* txtReason = nullptr;
    Engine::UI::Text* txtPrice = nullptr;
    Engine::GameObject* imgCube = nullptr;   // shown when out of moves
    Engine::GameObject* imgBroom = nullptr;  // shown when out of space
    CurrencyBank* coinBank = nullptr;

    // Contract: a new level starts; the loss count starts again.
    void OnNewGame();
    void Start() override;
    void Show() override;
    // The coins a continue costs now: the lose price of loseType at lostCount.
    int ContinuePrice() const;
    // Pays the price and continues the level; nothing without enough coins or when
    // this show already acted.
    void OnClickBuy();
    void OnClickRetry();
    // Asks for the rewarded ad (first loss only); once watched, the level goes on.
    void OnClickContinueAds();
    void OnContinueRewarded();

    static ScreenLevelLose* Build(Engine::Transform* parent);

private:
    void SetUpButtons();
    void Continue();
    bool m_Acted = false;
    RewardedOffer m_Offer;
};

}  // namespace Tavo
