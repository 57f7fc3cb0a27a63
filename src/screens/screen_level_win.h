#pragma once
// ScreenLevelWin: the screen after a won level. It shows the completed level and the
// reward; Next credits the reward and saves, shows an interstitial when the pacing
// allows, then the coins fly from the reward into the balance, which counts up as
// they land. The bonus button (from player level 5) credits twice the reward for a
// watched rewarded ad instead, with no interstitial. Only one of the two pays, once
// per show, however often they are tapped. Then the next level starts
// ("GamePlay.NEW_GAME"), or, the first time in a run once the player is past level
// 2, the home screen shows instead.

#include "screens/base_popup.h"
#include "screens/rewarded_offer.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class GoldTextCountAnimation;

class ScreenLevelWin : public BasePopup {
public:
    static constexpr int kLevelReward = 50;  // coins per won level
    // Seconds between the coins and the home screen, the first time home.
    static constexpr float kHomeDelay = 1.5f;

    Engine::GameObject* groupBtn = nullptr;  // hidden once the reward is taken
    Engine::UI::Button* btnNext = nullptr;
    Engine::UI::Button* btnGoldReward = nullptr;  // twice the reward for a rewarded ad
    Engine::UI::Text* txtGoldRewardAds = nullptr;
    Engine::GameObject* imgGoldReward = nullptr;    // where the coins start flying
    Engine::UI::Text* txtCurrentGold = nullptr;     // the balance, where the coins land
    GoldTextCountAnimation* goldCounter = nullptr;  // counts txtCurrentGold up
    Engine::UI::Text* txtTitle = nullptr;
    Engine::UI::Text* txtGoldReward = nullptr;
    int m_GoldReward = kLevelReward;

    void Start() override;
    void Show() override;
    // Credits the reward and moves on; only the first call per show acts.
    void OnClickNext();
    // Asks for the rewarded ad; once it was watched, twice the reward and move on.
    void OnClickBonus();
    void OnBonusRewarded();
    // Whether the bonus button is offered at this player level.
    static bool IsBonusOffered(int playerLevel) { return playerLevel > 4; }
    // Whether this show's reward was already credited.
    bool IsRewardTaken() const { return m_RewardTaken; }

    static ScreenLevelWin* Build(Engine::Transform* parent);

    // The coins of `amount` (already in the balance) fly from the reward into the
    // balance with the buttons hidden; 0.3 s of real time after the first land, the
    // screen moves on.
    void ShowCoinEffect(int amount);

private:
    void MoveOn();
    bool m_RewardTaken = false;
    RewardedOffer m_Offer;
};

}  // namespace Tavo
