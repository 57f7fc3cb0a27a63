#pragma once
// PopupBuyHelperInGame: during a level, more of the two stocked boosters (rainbow
// block and shuffle), each for coins or for a rewarded ad. Prices and yields are
// read from the shop configuration every time they are shown or used. What it
// grants goes into the player's stock; the in-game screen then flies the boosters
// to their buttons.
//   Fields        coin counter, the four offer buttons and their six texts
//   Set-up        UpdateDataByConfig, SetUpButtons, AssignAllCoinBank
//   Purchases     BuyByCoin, BuyByRewardAd (one per tap, however fast the taps)

#include "level_data/common_types.h"
#include "screens/base_popup.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class CurrencyBank;
struct HelperPrice;

class PopupBuyHelperInGame : public BasePopup {
public:
    CurrencyBank* coinBank = nullptr;
    Engine::UI::Button* btnRewardRainbow = nullptr;
    Engine::UI::Button* btnRewardShuffle = nullptr;
    Engine::UI::Button* btnBuyRainbow = nullptr;
    Engine::UI::Button* btnBuyShuffle = nullptr;
    Engine::UI::Text* txtRainbowCost = nullptr;
    Engine::UI::Text* txtShuffleCost = nullptr;
    Engine::UI::Text* txtRainbowResultByCoin = nullptr;
    Engine::UI::Text* txtShuffleResultByCoin = nullptr;
    Engine::UI::Text* txtRainbowResultByReward = nullptr;
    Engine::UI::Text* txtShuffleResultByReward = nullptr;

    // The configured offers, looked up on every read (null when not configured).
    static const HelperPrice* m_RainbowPriceConfig();
    static const HelperPrice* m_ShufflePriceConfig();

    // Contract: the popup base's set-up, then the texts and the buttons.
    void Awake() override;
    // Contract: refreshes the texts from the configuration, then shows.
    void Show() override;
    // Contract: every frame while shown; releases the ad offers once no ad is up.
    void Update() override;
    void UpdateDataByConfig();
    void SetUpButtons();
    void AssignAllCoinBank();

    // Pays the offer's coins for its boosters; nothing (the popup stays) when the
    // balance is short, the offer is not configured or the popup is already going.
    void BuyByCoin(Features::Common::HelperType type);
    // Asks for a rewarded ad; the boosters come only with an earned reward. A tap
    // while an ad is on its way does nothing.
    void BuyByRewardAd(Features::Common::HelperType type);
    bool IsWaitingForReward() const { return m_WaitingReward; }

    static PopupBuyHelperInGame* Build(Engine::Transform* parent);

private:
    // Adds `amount` boosters of `type` to the stock and saves; then the in-game
    // screen flies them in. Both may run after the popup has gone: they use only
    // the player record and Pool.
    static void AddToStock(Features::Common::HelperType type, int amount);
    static void FlyIn(Features::Common::HelperType type, int amount);
    bool m_WaitingReward = false;
    int m_RewardRequest = 0;
    int m_RequestFrame = 0;  // tells an earlier ad's late answer from the current one
};

}  // namespace Tavo
