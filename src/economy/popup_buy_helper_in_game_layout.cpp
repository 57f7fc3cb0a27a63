// The booster purchase popup's widget tree: a dimmed backdrop, the panel with its
// title ribbon, close button and coin counter, and one nine-slice offer card per
// booster (its icon, a coin offer and an ad offer, each with what it yields).
#include "economy/currency_bank.h"
#include "economy/popup_buy_helper_in_game.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/ui_kit.h"

namespace Tavo {

using namespace UIKit;
using Engine::Color;
using Engine::GameObject;
using Engine::UI::ImageShape;

namespace {
// Carries the widgets of one card from MakeOffer to Build, which copies them into the popup's
// fields. The pointers are plain references into the widget tree and own nothing.
struct Offer {
    Engine::UI::Button* buy;
    Engine::UI::Button* reward;
    Engine::UI::Text* cost;
    Engine::UI::Text* byCoin;
    Engine::UI::Text* byReward;
};

// Builds one offer card at height y of the panel and returns the widgets that change at run time.
// Both boosters share this layout and differ only in name, caption, icon and colour. The coin
// column is centred at x 240 and the ad column at x 374; with widths of 136 and 108 the buttons
// span 172 to 308 and 320 to 428, inside the card's 440.
Offer MakeOffer(Engine::Transform* panel, const char* name, const char* caption, float y,
                ImageShape icon, Color iconBacking) {
    Offer o{};
    GameObject* card = MakeRect(name, panel, {0.5f, 0.5f}, {0, y}, {440, 214});
    // The card's background takes no pointer hits; only the buttons on it are meant to be tapped.
    AddCard(card)->raycastTarget = false;
    AddText(MakeRect("Caption", card->transform(), {0.5f, 1}, {0, -23}, {400, 40}), caption, kBody);
    GameObject* badge = MakeRect("Icon", card->transform(), {0, 0}, {82, 84}, {118, 118});
    AddShape(badge, ImageShape::Circle, iconBacking)->outlineWidth = 4;
    AddShape(MakeRect("Shape", badge->transform(), {0.5f, 0.5f}, {0, 0}, {76, 76}), icon,
             Color::white());

    // Coins: what it yields above, the price on the button.
    o.byCoin = AddText(MakeRect("ResultByCoin", card->transform(), {0, 0}, {240, 132}, {130, 36}),
                       "+1", kBody, kInk);
    o.byCoin->shadowOffset = 0;
    // The button has no caption of its own, because the coin picture and the price are separate
    // children of it.
    o.buy = MakeButton("BtnBuy", card->transform(), {0, 0}, {240, 62}, {136, 84}, kAccent,
                       kAccentTop, "");
    AddShape(MakeRect("Coin", o.buy->transform(), {0, 0.5f}, {32, 0}, {40, 40}),
             ImageShape::IconCoin, kAccentTop);
    // The "0" here and the "+1" of the yields are placeholders that UpdateDataByConfig replaces.
    // The price sits 18 right of centre to leave room for the coin.
    o.cost = AddText(MakeRect("Cost", o.buy->transform(), {0.5f, 0.5f}, {18, 0}, {90, 60}), "0",
                     kHeading, kInk);
    o.cost->shadowOffset = 0;

    // A rewarded ad: what it yields above, the play badge on the button.
    o.byReward =
        AddText(MakeRect("ResultByReward", card->transform(), {0, 0}, {374, 132}, {110, 36}), "+1",
                kBody, kInk);
    o.byReward->shadowOffset = 0;
    o.reward = MakeButton("BtnReward", card->transform(), {0, 0}, {374, 62}, {108, 84}, kGreen,
                          kGreenTop, "");
    // The play badge and the "AD" text sit either side of the button's centre and read as a pair.
    AddShape(MakeRect("Play", o.reward->transform(), {0.5f, 0.5f}, {-22, 0}, {34, 34}),
             ImageShape::IconPlay, Color::white());
    AddText(MakeRect("Ad", o.reward->transform(), {0.5f, 0.5f}, {16, 0}, {50, 40}), "AD", kBody);
    return o;
}
}  // namespace

// Builds the whole tree under parent, then adds the popup component and hands it each widget it
// works with. The methods test some of these pointers for null, so a forgotten assignment would
// show up as a blank or dead widget, not as an error.
PopupBuyHelperInGame* PopupBuyHelperInGame::Build(Engine::Transform* parent) {
    GameObject* root = MakeStretch("PopupBuyHelperInGame", parent);
    GameObject* dim = AddBackdrop(root->transform());

    // The panel is a sibling of the backdrop, not its child, as the popup holds the two
    // separately.
    GameObject* panel = MakeRect("MainPanel", root->transform(), {0.5f, 0.5f}, {0, 0}, {488, 700});
    AddPanel(panel, kPanel, kPanelTop, 40, 12);
    AddRibbon(panel->transform(), {420, 92}, 12, kAccent, kAccentTop, "Boosters");
    Engine::UI::Button* close =
        MakeButton("BtnClose", panel->transform(), {1, 1}, {-14, -14}, {72, 72}, kRed,
                   Color::FromRGBA32(250, 130, 140), "", ImageShape::IconClose);

    // The coin balance, under the ribbon.
    GameObject* pill = MakeRect("CoinBank", panel->transform(), {0.5f, 1}, {0, -148}, {220, 60});
    AddPanel(pill, kPanelTop, Color::clear(), 30, 0)->raycastTarget = false;
    GameObject* coin = MakeRect("Icon", pill->transform(), {0, 0.5f}, {32, 0}, {44, 44});
    AddShape(coin, ImageShape::IconCoin, kAccent);
    // The counter lives on the pill and is handed to the popup below, whose AssignAllCoinBank
    // passes it on.
    auto* bank = pill->AddComponent<CurrencyBank>();
    bank->imgIcon = coin;
    bank->txtNumber = AddText(
        MakeRect("Number", pill->transform(), {0.5f, 0.5f}, {22, 0}, {150, 52}), "0", kBody);

    // The cards are 214 high with centres at 26 and -214, so 240 apart, which leaves a gap of 26
    // between them.
    Offer rainbow = MakeOffer(panel->transform(), "OfferRainbow", "Rainbow Block", 26,
                              ImageShape::IconRainbow, Color::FromRGBA32(96, 170, 250));
    Offer shuffle = MakeOffer(panel->transform(), "OfferShuffle", "Shuffle", -214,
                              ImageShape::IconShuffle, Color::FromRGBA32(255, 160, 70));

    auto* p = root->AddComponent<PopupBuyHelperInGame>();
    p->mainPanel = panel;
    p->blackPanel = dim;
    p->btnClose = close;
    p->coinBank = bank;
    // Each widget must go to the field of its own booster: SetUpButtons ties btnBuyRainbow to the
    // rainbow block, so a swapped pair would sell one booster under the other's card.
    p->btnBuyRainbow = rainbow.buy;
    p->btnRewardRainbow = rainbow.reward;
    p->txtRainbowCost = rainbow.cost;
    p->txtRainbowResultByCoin = rainbow.byCoin;
    p->txtRainbowResultByReward = rainbow.byReward;
    p->btnBuyShuffle = shuffle.buy;
    p->btnRewardShuffle = shuffle.reward;
    p->txtShuffleCost = shuffle.cost;
    p->txtShuffleResultByCoin = shuffle.byCoin;
    p->txtShuffleResultByReward = shuffle.byReward;
    // The popup is handed back inactive, so it stays hidden until it is shown.
    root->SetActive(false);
    return p;
}

}  // namespace Tavo
