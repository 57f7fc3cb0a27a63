// The win and lose screens: a dimmed backdrop, a popping panel, the coin balance
// above it, and the reward or continue offer.
#include "board/gameplay_events.h"
#include "economy/coin_wallet.h"
#include "economy/currency_bank.h"
#include "economy/iap_shop_config.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/effect_group.h"
#include "screens/gold_text_count_animation.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "screens/ui_kit.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using namespace UIKit;
using Engine::GameObject;

namespace {
namespace TE = TrackingEvent;

// Result panel and the lose screen's two continue buttons (canvas units).
constexpr float kPanelWidth = 440;
constexpr float kBuyWidth = 300;
constexpr float kAdWidth = 185;

void Push(const TE::AnalyticEvent& event) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(event);
}

// Interstitials are asked for from level 4 on, at most one per the run's interval
// (the services hub keeps the pacing); `then` always runs, after the ad or at once.
void AfterInterstitial(const std::string& position, std::function<void()> then) {
    auto* services = Controllers::Get<ServicesController>();
    // Read at each request: an applied A/B variant replaces the record.
    const auto* game = Pool::Get<Game>();
    if (!services || !game->ShowFullAdsCondition()) {
        then();
        return;
    }
    if (services->ShowFullAdsWithTime(game->timeDelayFullAds, position, std::move(then)))
        Push(TE::SFAPosition(position));
}

struct ResultParts {
    GameObject* root;
    GameObject* panel;
    Engine::UI::Text* title;
    Engine::UI::Text* reason;
    Engine::UI::Button* button;
    CurrencyBank* coinBank;
};

// The coin balance in a pill above the panel.
CurrencyBank* MakeCoinBank(Engine::Transform* panel) {
    GameObject* pill = MakeRect("CoinBank", panel, {0.5f, 1}, {0, 84}, {220, 64});
    AddPanel(pill, kPanel, kPanelTop, 32, 4);
    GameObject* icon = MakeRect("Icon", pill->transform(), {0, 0.5f}, {34, 0}, {44, 44});
    AddShape(icon, Engine::UI::ImageShape::IconCoin, kAccent);
    auto* bank = pill->AddComponent<CurrencyBank>();
    bank->imgIcon = icon;
    bank->txtNumber = AddText(
        MakeRect("Number", pill->transform(), {0.5f, 0.5f}, {22, 0}, {150, 56}), "0", kBody);
    return bank;
}

ResultParts BuildResult(Engine::Transform* parent, const char* name, Engine::Color ribbon,
                        Engine::Color ribbonTop, const char* caption, Engine::UI::ImageShape badge,
                        float extraHeight = 0) {
    ResultParts r{};
    r.root = MakeStretch(name, parent);
    AddBackdrop(r.root->transform());
    r.panel = MakeRect("MainPanel", r.root->transform(), {0.5f, 0.5f}, {0, 20},
                       {kPanelWidth, 460 + extraHeight});
    AddPanel(r.panel, kPanelLight, Engine::Color::clear(), 36, 12);
    r.title = AddRibbon(r.panel->transform(), {400, 96}, 10, ribbon, ribbonTop, "");
    const float lift = extraHeight / 2;  // the extra height goes to the bottom row
    GameObject* star =
        MakeRect("Badge", r.panel->transform(), {0.5f, 0.5f}, {0, 40 + lift}, {130, 130});
    AddShape(star, badge, kAccent);
    r.reason =
        AddText(MakeRect("Reason", r.panel->transform(), {0.5f, 0.5f}, {0, -60 + lift}, {380, 60}),
                "", kBody, kInk);
    r.button = MakeButton("Button", r.panel->transform(), {0.5f, 0}, {0, 70}, {260, 84}, kGreen,
                          kGreenTop, caption);
    return r;
}

// A button with a play badge: the offers that cost a rewarded ad.
Engine::UI::Button* MakeAdButton(Engine::Transform* parent, const char* name, Engine::Vector2 at,
                                 Engine::Vector2 size, const char* caption,
                                 Engine::UI::Text** text) {
    // Purple, so an offer that costs an ad never looks like the free way on.
    Engine::UI::Button* b = MakeButton(name, parent, {0.5f, 0}, at, size, kPanel, kPanelTop, "");
    GameObject* badge = MakeRect("Ad", b->transform(), {0, 0.5f}, {40, 0}, {44, 44});
    AddShape(badge, Engine::UI::ImageShape::IconPlay, Engine::Color::white());
    Engine::UI::Text* t =
        AddText(MakeRect("Caption", b->transform(), {0.5f, 0.5f}, {20, 0}, {size.x - 70, 80}),
                caption, kBody);
    if (text) *text = t;
    return b;
}
}  // namespace

ScreenLevelWin* ScreenLevelWin::Build(Engine::Transform* parent) {
    ResultParts r = BuildResult(parent, "ScreenLevelWin", kAccent, kAccentTop, "Next",
                                Engine::UI::ImageShape::IconStar, /*extraHeight=*/120);
    auto* s = r.root->AddComponent<ScreenLevelWin>();
    s->mainPanel = r.panel;
    s->blackPanel = r.root->transform()->Find("BlackPanel")->gameObject();
    s->btnNext = r.button;
    // Both offers sit in one group, hidden once the reward is on its way.
    GameObject* group = MakeStretch("GroupBtn", r.panel->transform());
    r.button->transform()->SetParent(group->transform(), false);
    s->btnGoldReward = MakeAdButton(group->transform(), "BtnGoldReward", {0, 156}, {300, 76},
                                    "Get 100", &s->txtGoldRewardAds);
    s->groupBtn = group;
    s->txtTitle = r.title;
    // The reward: a coin and its amount, where the flying coins start.
    r.reason->alignment = Engine::TextAlign::Left;
    r.reason->fontSize = kTitle;
    r.reason->transform()->GetComponent<Engine::UI::RectTransform>()->SetAnchored(
        {0.5f, 0.5f}, {96, -50}, {200, 64});
    s->txtGoldReward = r.reason;
    GameObject* coin =
        MakeRect("ImgGoldReward", r.panel->transform(), {0.5f, 0.5f}, {-40, -50}, {60, 60});
    AddShape(coin, Engine::UI::ImageShape::IconCoin, kAccent);
    s->imgGoldReward = coin;
    // The balance in a pill above the panel, counting up as the coins land.
    GameObject* pill = MakeRect("CurrentGold", r.panel->transform(), {0.5f, 1}, {0, 84}, {220, 64});
    AddPanel(pill, kPanel, kPanelTop, 32, 4);
    AddShape(MakeRect("Icon", pill->transform(), {0, 0.5f}, {34, 0}, {44, 44}),
             Engine::UI::ImageShape::IconCoin, kAccent);
    s->txtCurrentGold = AddText(
        MakeRect("Number", pill->transform(), {0.5f, 0.5f}, {22, 0}, {150, 56}), "0", kBody);
    s->goldCounter = pill->AddComponent<GoldTextCountAnimation>();
    s->goldCounter->text = s->txtCurrentGold;
    r.title->SetText("Level Complete!");
    r.root->SetActive(false);
    return s;
}

void ScreenLevelWin::Start() {
    SetEvent(btnNext, [this] { OnClickNext(); });
    SetEvent(btnGoldReward, [this] { OnClickBonus(); });
}

void ScreenLevelWin::Show() {
    if (IsShow) return;
    // The player's level already moved on: the completed one is one less.
    if (txtTitle)
        txtTitle->SetText("Level " + std::to_string(Pool::Get<PlayerSecret>()->level - 1) +
                          " Complete!");
    m_GoldReward = kLevelReward;
    m_RewardTaken = false;
    m_Offer.Cancel();
    if (txtGoldReward) txtGoldReward->SetText(std::to_string(m_GoldReward));
    if (txtGoldRewardAds) txtGoldRewardAds->SetText("Get " + std::to_string(m_GoldReward * 2));
    if (groupBtn) groupBtn->SetActive(true);
    if (btnGoldReward)
        btnGoldReward->gameObject()->SetActive(IsBonusOffered(Pool::Get<PlayerSecret>()->level));
    BasePopup::Show();
}

void ScreenLevelWin::OnClickNext() {
    // A second tap before the screen goes must not pay twice, nor Next while the
    // bonus ad is out.
    if (m_RewardTaken || m_Offer.IsPending()) return;
    m_RewardTaken = true;
    if (groupBtn) groupBtn->SetActive(false);
    // The reward is banked before any ad: coins already earned survive a kill during
    // it. The counters keep the old balance until the coins land.
    const int balanceBefore = CoinWallet::Balance();
    const int reward = m_GoldReward;
    CoinWallet::Credit(reward, /*updateUI=*/false);
    const int id = GetInstanceID();
    AfterInterstitial("next_level", [id, balanceBefore, reward] {
        Push(TE::ClickBtnInMainGameFlow("next_level"));
        Push(TE::ClickBtnGold("income", "next_level"));
        Push(TE::ClickBtnGoldInCome("next_level", balanceBefore));
        if (auto* s = dynamic_cast<ScreenLevelWin*>(Engine::Object::FindByInstanceID(id)))
            s->ShowCoinEffect(reward);
    });
}

void ScreenLevelWin::OnClickBonus() {
    if (m_RewardTaken || m_Offer.IsPending()) return;
    const int id = GetInstanceID();
    m_Offer.Request([id] {
        if (auto* s = dynamic_cast<ScreenLevelWin*>(Engine::Object::FindByInstanceID(id)))
            s->OnBonusRewarded();
    });
}

void ScreenLevelWin::OnBonusRewarded() {
    if (m_RewardTaken || !IsShow) return;
    m_RewardTaken = true;
    if (groupBtn) groupBtn->SetActive(false);
    const int balanceBefore = CoinWallet::Balance();
    const int reward = m_GoldReward * 2;
    Push(TE::SRAPosition("bonus_gold"));
    Push(TE::ClickBtnGold("income", "bonus_gold"));
    Push(TE::ClickBtnGoldInCome("bonus_gold", balanceBefore));
    // Saved at once: the doubled reward survives a kill right after the ad. The
    // counters keep the old balance until the coins land.
    CoinWallet::Credit(reward, /*updateUI=*/false);
    ShowCoinEffect(reward);
}

void ScreenLevelWin::ShowCoinEffect(int amount) {
    if (groupBtn) groupBtn->SetActive(false);
    const int id = GetInstanceID();
    auto done = [id] {
        // A short beat so the player sees the balance grow before moving on.
        Engine::DOVirtual::DelayedCall(
            0.3f,
            [id] {
                if (auto* s = dynamic_cast<ScreenLevelWin*>(Engine::Object::FindByInstanceID(id)))
                    s->MoveOn();
            },
            /*ignoreTimeScale=*/true);
    };
    auto finish = [done] {
        Features::Common::EventDispatcher::RaiseEvent(EventList::GamePlay::UPDATE_CURRENCY);
        done();
    };
    EffectGroup* effects = Pool::Get<EffectGroup>();
    if (!effects) {
        finish();
        return;
    }
    // The amount is in the balance already: the flight credits nothing.
    effects->ShowEffect(EffectType::Gold, amount, UIWorldPosition(imgGoldReward),
                        UIWorldPosition(txtCurrentGold ? txtCurrentGold->gameObject() : nullptr),
                        nullptr, finish, 10);
}

void ScreenLevelWin::MoveOn() {
    auto* home = Pool::Get<ScreenHome>();
    const auto* player = Pool::Get<PlayerSecret>();
    if (!home || !home->m_IsFirstShowInSession || !player || player->level <= 2) {
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
        return;
    }
    // The first time in a run past level 2: the home screen, once the coins are in.
    const int homeId = home->GetInstanceID();
    Engine::DOVirtual::DelayedCall(
        kHomeDelay,
        [homeId] {
            auto* h = dynamic_cast<ScreenHome*>(Engine::Object::FindByInstanceID(homeId));
            UIGroup* ui = Pool::Get<UIGroup>();
            if (!h || !ui || h->IsShow) return;
            if (ScreenLevelWin* win = ui->GetScreenLevelWin()) ui->HideScreen(win, true);
            ui->ShowScreen(h);
            if (ScreenInGame* inGame = ui->GetScreenInGame()) ui->HideScreen(inGame, false);
        },
        /*ignoreTimeScale=*/true);
}

ScreenLevelLose* ScreenLevelLose::Build(Engine::Transform* parent) {
    ResultParts r =
        BuildResult(parent, "ScreenLevelLose", kRed, Engine::Color::FromRGBA32(250, 130, 140),
                    "Retry", Engine::UI::ImageShape::IconCube, /*extraHeight=*/100);
    auto* s = r.root->AddComponent<ScreenLevelLose>();
    // The badge says why the level was lost: the cube for moves, a broom for space.
    s->imgCube = r.panel->transform()->Find("Badge")->gameObject();
    s->imgBroom = MakeRect("imgBroom", r.panel->transform(), {0.5f, 0.5f},
                           s->imgCube->GetComponent<Engine::UI::RectTransform>()->anchoredPosition,
                           {130, 130});
    AddShape(s->imgBroom, Engine::UI::ImageShape::IconBroom, kAccent);
    s->imgBroom->SetActive(false);
    s->mainPanel = r.panel;
    s->blackPanel = r.root->transform()->Find("BlackPanel")->gameObject();
    s->btnRetry = r.button;
    s->coinBank = MakeCoinBank(r.panel->transform());
    s->btnBuy = MakeButton("BuyContinue", r.panel->transform(), {0.5f, 0}, {0, 170},
                           {kBuyWidth, 84}, kAccent, kAccentTop, "");
    GameObject* coin = MakeRect("Coin", s->btnBuy->transform(), {0, 0.5f}, {44, 0}, {40, 40});
    AddShape(coin, Engine::UI::ImageShape::IconCoin, kAccentTop);
    s->txtPrice =
        AddText(MakeRect("Price", s->btnBuy->transform(), {0.5f, 0.5f}, {20, 0}, {230, 80}),
                "Continue", kBody, kInk);
    // Beside the paid continue on a first loss (see SetUpButtons): both 10 inside the
    // panel's edges with 10 between them.
    s->btnContinue =
        MakeAdButton(r.panel->transform(), "BtnContinueAds",
                     {-kPanelWidth / 2 + 10 + kAdWidth / 2, 170}, {kAdWidth, 84}, "Free", nullptr);
    s->txtTitle = r.title;
    s->txtReason = r.reason;
    r.title->SetText("Level Failed");
    r.root->SetActive(false);
    return s;
}

void ScreenLevelLose::OnNewGame() {
    lostCount = 0;
}

void ScreenLevelLose::Start() {
    SetEvent(btnBuy, [this] { OnClickBuy(); });
    SetEvent(btnRetry, [this] { OnClickRetry(); });
    SetEvent(btnContinue, [this] { OnClickContinueAds(); });
}

void ScreenLevelLose::SetUpButtons() {
    // The first loss of an attempt also offers the ad; the paid continue moves aside.
    const bool firstLoss = lostCount == 1;
    if (btnContinue) btnContinue->gameObject()->SetActive(firstLoss);
    if (auto* rt = btnBuy ? btnBuy->GetComponent<Engine::UI::RectTransform>() : nullptr) {
        const float scale = firstLoss ? 0.75f : 0.9f;
        // Right-aligned 10 inside the panel when the ad button stands beside it.
        const float x = kPanelWidth / 2 - 10 - kBuyWidth * scale / 2;
        rt->anchoredPosition = {firstLoss ? x : 0.0f, rt->anchoredPosition.y};
        btnBuy->transform()->SetLocalScale({scale, scale, 1.0f});
    }
}

void ScreenLevelLose::Show() {
    if (IsShow) return;
    ++lostCount;
    m_Acted = false;
    Push(TE::ShowScreenLose(loseType == Features::Common::LoseType::OutOfSpace, lostCount));
    const bool outOfSpace = loseType == Features::Common::LoseType::OutOfSpace;
    if (imgBroom) imgBroom->SetActive(outOfSpace);
    if (imgCube) imgCube->SetActive(!outOfSpace);
    if (txtReason) txtReason->SetText(outOfSpace ? "Out of space!" : "Out of moves!");
    if (txtPrice) txtPrice->SetText("Continue " + std::to_string(ContinuePrice()));
    m_Offer.Cancel();
    SetUpButtons();
    BasePopup::Show();
}

int ScreenLevelLose::ContinuePrice() const {
    const auto* config = Pool::Get<GameConfig>();
    const IapShopConfig shipped = IapShopConfig::Defaults();
    const IapShopConfig& prices =
        config && config->iapShopConfig ? *config->iapShopConfig : shipped;
    const LosePrice* price = prices.GetLosePrice(loseType);
    if (!price) price = shipped.GetLosePrice(loseType);
    return price ? price->GetPrice(lostCount) : 0;
}

void ScreenLevelLose::OnClickBuy() {
    // One continue per loss, however fast the taps come; none while the ad is out.
    if (m_Acted || m_Offer.IsPending()) return;
    if (!CoinWallet::TrySpend(ContinuePrice())) return;
    m_Acted = true;
    Continue();
}

void ScreenLevelLose::OnClickContinueAds() {
    if (m_Acted || lostCount != 1 || m_Offer.IsPending()) return;
    const int id = GetInstanceID();
    m_Offer.Request([id] {
        if (auto* s = dynamic_cast<ScreenLevelLose*>(Engine::Object::FindByInstanceID(id)))
            s->OnContinueRewarded();
    });
}

void ScreenLevelLose::OnContinueRewarded() {
    if (m_Acted || !IsShow) return;
    m_Acted = true;
    const bool outOfSpace = loseType == Features::Common::LoseType::OutOfSpace;
    Push(TE::SRAPosition("continue"));
    Push(TE::ClickBtnInMainGameFlow(outOfSpace ? "continue_space" : "continue_moves"));
    Continue();
}

void ScreenLevelLose::Continue() {
    using Features::Common::HelperType;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_CONTINUE, EventParam{});
    const HelperType helper = loseType == Features::Common::LoseType::OutOfSpace
                                  ? HelperType::RemoveLines
                                  : HelperType::AddMoves;
    Features::Common::EventDispatcher::RaiseEvent(EventList::GamePlay::USE_HELPER_BY_USER,
                                                  Features::GamePlay::UsingHelperByUser{helper});
}

void ScreenLevelLose::OnClickRetry() {
    if (m_Acted || m_Offer.IsPending()) return;
    m_Acted = true;
    AfterInterstitial("retry", [] {
        Push(TE::ClickBtnInMainGameFlow("retry_lose"));
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
    });
}

}  // namespace Tavo
