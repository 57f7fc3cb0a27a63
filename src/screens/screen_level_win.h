#pragma once
// ScreenLevelWin: the screen after a won level. It shows the completed level and the
// reward; Next credits the reward (once per show, however often it is tapped) and
// saves, shows an interstitial when the pacing allows, then the coins fly from the
// reward into the balance, which counts up as they land, and the next level starts
// ("GamePlay.NEW_GAME"). The doubling ad and the home screen after the first win come
// with the rewarded-ad offers and the home screen.

#include "screens/base_popup.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class GoldTextCountAnimation;

class ScreenLevelWin : public BasePopup {
public:
    static constexpr int kLevelReward = 50;  // coins per won level

    Engine::GameObject* groupBtn = nullptr;  // hidden once the reward is taken
    Engine::UI::Button* btnNext = nullptr;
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
};

}  // namespace Tavo
