#include "economy/popup_buy_helper_in_game.h"

#include <string>

#include "economy/coin_wallet.h"
#include "economy/currency_bank.h"
#include "economy/iap_shop_config.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"
#include "sdk/ad_mediation_sdk.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using Features::Common::HelperType;

namespace {
const HelperPrice* PriceOf(HelperType type) {
    const GameConfig* config = Pool::Get<GameConfig>();
    return config && config->iapShopConfig ? config->iapShopConfig->GetHelperPrice(type) : nullptr;
}
const char* ItemName(HelperType type) {
    return type == HelperType::Shuffle ? "shuffle" : "rainbow";
}
void Push(const TrackingEvent::AnalyticEvent& event) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(event);
}
void SetText(Engine::UI::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

const HelperPrice* PopupBuyHelperInGame::m_RainbowPriceConfig() {
    return PriceOf(HelperType::RainbowBlock);
}
const HelperPrice* PopupBuyHelperInGame::m_ShufflePriceConfig() {
    return PriceOf(HelperType::Shuffle);
}

void PopupBuyHelperInGame::Awake() {
    BasePopup::Awake();
    UpdateDataByConfig();
    SetUpButtons();
    AssignAllCoinBank();
}

void PopupBuyHelperInGame::Show() {
    UpdateDataByConfig();
    if (!IsShow) m_WaitingReward = false;  // an ad that never answered does not lock it
    BasePopup::Show();
}

void PopupBuyHelperInGame::Update() {
    // An ad closed early answers nothing: once no ad covers the screen, the offers
    // take taps again.
    if (m_WaitingReward && Engine::Time::frameCount() > m_RequestFrame + 1 &&
        !Sdk::AdMediationSdk::IsShowingFullscreenAd())
        m_WaitingReward = false;
}

void PopupBuyHelperInGame::UpdateDataByConfig() {
    // An offer missing from the configuration shows as unavailable.
    auto fill = [](const HelperPrice* p, Engine::UI::Text* cost, Engine::UI::Text* byCoin,
                   Engine::UI::Text* byReward) {
        SetText(cost, p ? std::to_string(p->priceInCoin) : "-");
        SetText(byCoin, p ? "+" + std::to_string(p->resultByCoin) : "-");
        SetText(byReward, p ? "+" + std::to_string(p->resultByRewardAds) : "-");
    };
    fill(m_RainbowPriceConfig(), txtRainbowCost, txtRainbowResultByCoin, txtRainbowResultByReward);
    fill(m_ShufflePriceConfig(), txtShuffleCost, txtShuffleResultByCoin, txtShuffleResultByReward);
}

void PopupBuyHelperInGame::SetUpButtons() {
    SetEvent(btnBuyRainbow, [this] { BuyByCoin(HelperType::RainbowBlock); });
    SetEvent(btnBuyShuffle, [this] { BuyByCoin(HelperType::Shuffle); });
    SetEvent(btnRewardRainbow, [this] { BuyByRewardAd(HelperType::RainbowBlock); });
    SetEvent(btnRewardShuffle, [this] { BuyByRewardAd(HelperType::Shuffle); });
}

void PopupBuyHelperInGame::AssignAllCoinBank() {
    AssignCoinBankToTakers(transform(), coinBank);
}

void PopupBuyHelperInGame::BuyByCoin(HelperType type) {
    // A second tap lands while the popup shrinks away: it must not buy again.
    if (!IsShow) return;
    const HelperPrice* price = PriceOf(type);
    if (!price || price->resultByCoin <= 0) return;
    // TrySpend refuses a short balance (nothing changes, no message) and saves a spend.
    if (!CoinWallet::TrySpend(price->priceInCoin)) return;
    const int amount = price->resultByCoin;
    AddToStock(type, amount);
    Push(TrackingEvent::ReceiveHelper(ItemName(type), amount, "spend_gold"));
    Hide();
    FlyIn(type, amount);
}

void PopupBuyHelperInGame::BuyByRewardAd(HelperType type) {
    if (!IsShow || m_WaitingReward) return;
    auto* services = Controllers::Get<ServicesController>();
    if (!services) return;
    m_WaitingReward = true;
    m_RequestFrame = Engine::Time::frameCount();
    const int request = ++m_RewardRequest;
    const int id = GetInstanceID();
    auto answered = [id, request] {
        auto* self = dynamic_cast<PopupBuyHelperInGame*>(Engine::Object::FindByInstanceID(id));
        if (self && self->m_RewardRequest == request) self->m_WaitingReward = false;
        return self;
    };
    // Whether an ad will really play: if not, the call grants at once (ads off) or
    // only shows its not-ready toast, and either way nothing is left pending.
    const bool adWillPlay = services->IsRewardLoaded();
    services->ShowRewardAds(
        [answered, type] {
            PopupBuyHelperInGame* self = answered();
            // Prices as they are now; the reward counts even if the popup has gone.
            const HelperPrice* price = PriceOf(type);
            if (!price || price->resultByRewardAds <= 0) return;
            AddToStock(type, price->resultByRewardAds);
            Push(TrackingEvent::SRAPosition(type == HelperType::Shuffle ? "helper_shuffle"
                                                                        : "helper_rainbow"));
            Push(TrackingEvent::ReceiveHelper(ItemName(type), price->resultByRewardAds,
                                              "ads_buyhelper"));
            if (self) self->Hide();
            FlyIn(type, price->resultByRewardAds);
        },
        [answered] { answered(); }, /*isResetInterCD=*/true);
    if (!adWillPlay && m_RewardRequest == request) m_WaitingReward = false;
}

void PopupBuyHelperInGame::AddToStock(HelperType type, int amount) {
    PlayerSecret* player = Pool::Get<PlayerSecret>();
    if (!player) return;
    if (type == HelperType::Shuffle)
        player->SetHelperShuffleAmount(player->helperShuffleAmount + amount);
    else
        player->SetHelperRainbowBlockAmount(player->helperRainbowBlockAmount + amount);
    // Boosters paid for (in coins or an ad watched) must survive a kill right after.
    EventController::RaiseEvent(EventList::SAVE_DATA);
}

void PopupBuyHelperInGame::FlyIn(HelperType type, int amount) {
    if (UIGroup* ui = Pool::Get<UIGroup>())
        if (ScreenInGame* screen = ui->GetScreenInGame())
            screen->ShowAnimationGetHelper(type == HelperType::Shuffle ? 0 : amount,
                                           type == HelperType::Shuffle ? amount : 0, 1.0f);
}

}  // namespace Tavo
