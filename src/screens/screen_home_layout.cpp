// The home screen's widget tree: a sky backdrop, the two pages (the level path with
// the play button; the shop with the free coin pack), the coin counter at the top
// and the bottom bar with its tabs, badge and coming-soon box.
#include "economy/currency_bank.h"
#include "economy/currency_reward_pack_ui.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "screens/bottom_bar.h"
#include "screens/home_saga_path_layout.h"
#include "screens/saga_map.h"
#include "screens/screen_home.h"
#include "screens/ui_kit.h"

namespace Tavo {

using namespace UIKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::ImageShape;
using Engine::UI::RectTransform;

namespace {
const Color kSkyBottom = Color::FromRGBA32(92, 150, 232);
const Color kSkyTop = Color::FromRGBA32(130, 196, 250);
const Color kTabIdle = Color::FromRGBA32(96, 80, 176);
const Color kTabIdleTop = Color::FromRGBA32(118, 102, 200);

// Puts the touch area, scroll rect, recycled list and map on one object, with an empty Content
// child for the cells. The list needs its scroll rect and the map needs its list, so they are
// created in that order and linked by hand.
HomeSagaMap* MakeMap(Engine::Transform* page) {
    GameObject* o = MakeStretch("SagaMap", page);
    // Fully transparent: it is there to catch touches, not to be seen.
    auto* hit = AddShape(o, ImageShape::Rect, Color::clear());
    hit->raycastTarget = true;  // drags anywhere on the page scroll the path
    GameObject* content = GameObject::Create("Content", o->transform());
    auto* contentRect = content->AddComponent<RectTransform>();
    auto* scroll = o->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = contentRect;
    auto* list = o->AddComponent<Engine::UI::RecycledListView>();
    list->scrollRect = scroll;
    list->paddingTop = HomeSagaMap::kTopPadding;
    auto* map = o->AddComponent<HomeSagaMap>();
    map->listView = list;
    // A function that builds a cell under the parent it is given, so no finished cell has to exist
    // in the scene to be copied.
    map->prefabBigItem = [](Engine::Transform* parent) -> BaseMapBigItem* {
        return BuildHomeSagaPath(parent);
    };
    return map;
}

// The whole pill is the button, with the panel as the graphic it acts on. No handler is attached
// here; ScreenHome::Awake makes a tap lead to the shop.
CurrencyBank* MakeCoinCounter(Engine::Transform* parent) {
    GameObject* pill = MakeRect("CoinBank", parent, {0.5f, 1}, {0, -56}, {230, 68});
    auto* panel = AddPanel(pill, kPanel, kPanelTop, 34, 6);
    auto* bank = pill->AddComponent<CurrencyBank>();
    auto* button = pill->AddComponent<Engine::UI::Button>();
    button->targetGraphic = panel;
    bank->button = button;
    GameObject* icon = MakeRect("Icon", pill->transform(), {0, 0.5f}, {36, 0}, {48, 48});
    AddShape(icon, ImageShape::IconCoin, kAccent);
    bank->imgIcon = icon;
    bank->txtNumber =
        AddText(MakeRect("Number", pill->transform(), {0.5f, 0.5f}, {4, 0}, {120, 56}), "0", kBody);
    GameObject* plus = MakeRect("Plus", pill->transform(), {1, 0.5f}, {-32, 0}, {40, 40});
    // The plus is decoration: it lets touches through to the pill's panel beneath.
    AddPanel(plus, kGreen, kGreenTop, 20, 0)->raycastTarget = false;
    AddShape(MakeRect("Icon", plus->transform(), {0.5f, 0.5f}, {0, 0}, {26, 26}),
             ImageShape::IconPlus, Color::white());
    return bank;
}

// Writes the level text to the level argument without a null test, so the caller must pass a valid
// address. The text stays empty until ScreenHome::Show fills it. The position is a starting one:
// AdjustButtonPlayPosition later sets the button above the bar, and its sum needs the centre
// anchor used here.
Engine::UI::Button* MakePlayButton(Engine::Transform* page, Engine::UI::Text** level) {
    GameObject* o = MakeRect("BtnPlay", page, {0.5f, 0.5f}, {0, -330}, {300, 112});
    auto* img = AddPanel(o, kGreen, kGreenTop, 40, 10);
    img->outlineWidth = 4;
    img->outlineColor = Color::white();
    auto* button = o->AddComponent<Engine::UI::Button>();
    button->targetGraphic = img;
    AddText(MakeRect("Caption", o->transform(), {0.5f, 0.5f}, {0, 12}, {280, 60}), "Play", kTitle);
    *level =
        AddText(MakeRect("Level", o->transform(), {0.5f, 0.5f}, {0, -32}, {280, 30}), "", kCaption);
    return button;
}

// Builds the free coin pack with two faces on one button: Claimable invites the player to watch an
// ad, and Waiting shows the countdown. Both are children of btnBuy and overlap, so just one of
// them should be active at a time.
CurrencyRewardPackUI* MakeFreePack(Engine::Transform* page) {
    GameObject* panel = MakeRect("FreeCoinPack", page, {0.5f, 0.5f}, {0, 60}, {440, 420});
    AddPanel(panel, kPanelLight, Color::clear(), 36, 12)->raycastTarget = false;
    auto* pack = panel->AddComponent<CurrencyRewardPackUI>();
    // The taker has no coin bank yet; ScreenHome::BakeCurrencyTaker supplies it from the top
    // counter.
    pack->currencyTaker = panel->AddComponent<CurrencyTaker>();
    GameObject* ribbon = MakeRect("Ribbon", panel->transform(), {0.5f, 1}, {0, -10}, {400, 84});
    AddPanel(ribbon, kAccent, kAccentTop, 28, 6)->raycastTarget = false;
    AddText(MakeStretch("Title", ribbon->transform()), "Free Coins", kHeading);

    GameObject* icon = MakeRect("Icon", panel->transform(), {0.5f, 0.5f}, {0, 40}, {130, 130});
    AddShape(icon, ImageShape::IconCoin, kAccent);
    pack->imgIcon = icon;
    pack->txtResult =
        AddText(MakeRect("Amount", panel->transform(), {0.5f, 0.5f}, {0, -60}, {300, 50}), "",
                kTitle, kInk);
    pack->txtResult->shadowOffset = 0;

    // The button's own caption is empty because the two groups below carry the text.
    pack->btnBuy = MakeButton("BtnClaim", panel->transform(), {0.5f, 0}, {0, 70}, {320, 88}, kGreen,
                              kGreenTop, "");
    GameObject* claimable = MakeStretch("Claimable", pack->btnBuy->transform());
    AddShape(MakeRect("Icon", claimable->transform(), {0, 0.5f}, {46, 0}, {44, 44}),
             ImageShape::IconPlay, Color::white());
    AddText(MakeRect("Caption", claimable->transform(), {0.5f, 0.5f}, {22, 0}, {240, 60}),
            "Watch an ad", kHeading * 0.85f);
    pack->groupClaimable = claimable;
    GameObject* waiting = MakeStretch("Waiting", pack->btnBuy->transform());
    AddText(MakeRect("Caption", waiting->transform(), {0.5f, 0.5f}, {0, 18}, {300, 30}),
            "Next free coins in", kCaption);
    pack->txtCoolDown =
        AddText(MakeRect("CoolDown", waiting->transform(), {0.5f, 0.5f}, {0, -16}, {300, 40}), "",
                kHeading);
    pack->groupWaiting = waiting;
    // The pack starts on its claimable face, so the two captions do not overlap before the pack's
    // own logic has run.
    waiting->SetActive(false);
    return pack;
}

// One tab: the focused look (raised, labelled) and the resting one (icon only).
ButtonTab* MakeTab(Engine::Transform* bar, const char* name, float x, ImageShape icon,
                   Color iconColour, const char* label, GameObject** iconOut = nullptr) {
    // Both looks are complete buttons under one tab object, each with its own icon and label. The
    // focused one is 14 units higher and larger than the resting one, 150 by 118 against 140 by
    // 96.
    GameObject* o = MakeRect(name, bar, {0.5f, 0.5f}, {x, 0}, {160, 110});
    auto* tab = o->AddComponent<ButtonTab>();
    tab->btnInFocus = MakeButton("Focus", o->transform(), {0.5f, 0.5f}, {0, 14}, {150, 118},
                                 kAccent, kAccentTop, "");
    // A pale disc under the raised icon: a gold coin on the gold tab is otherwise lost.
    AddShape(MakeRect("IconBack", tab->btnInFocus->transform(), {0.5f, 0.5f}, {0, 14}, {72, 72}),
             ImageShape::Circle, kPanelLight)
        ->raycastTarget = false;
    AddShape(MakeRect("Icon", tab->btnInFocus->transform(), {0.5f, 0.5f}, {0, 14}, {60, 60}), icon,
             iconColour);
    AddText(MakeRect("Label", tab->btnInFocus->transform(), {0.5f, 0}, {0, 22}, {140, 30}), label,
            kCaption, kInk)
        ->shadowOffset = 0;
    tab->btnUnfocus = MakeButton("UnFocus", o->transform(), {0.5f, 0.5f}, {0, 0}, {140, 96},
                                 kTabIdle, kTabIdleTop, "");
    GameObject* idleIcon =
        MakeRect("Icon", tab->btnUnfocus->transform(), {0.5f, 0.5f}, {0, 8}, {52, 52});
    AddShape(idleIcon, icon, iconColour);
    AddText(MakeRect("Label", tab->btnUnfocus->transform(), {0.5f, 0}, {0, 16}, {140, 26}), label,
            kCaption * 0.9f);
    // Hands out the resting look's icon, not the focused one. Callers that don't need it leave
    // iconOut null.
    if (iconOut) *iconOut = idleIcon;
    // Comes last, when both buttons have been assigned, so the tab leaves here in a definite
    // state.
    tab->ChangeState(ButtonTab::State::UnFocus);
    return tab;
}

// Builds the bar with three tabs spaced 172 apart. Each is 160 wide, which leaves 12 between
// neighbours, and the outer edges at 252 leave 12 to the bar's half width of 264. A change to the
// tab width, the spacing or the bar's width has to keep this sum in balance.
BottomBar* MakeBottomBar(Engine::Transform* parent) {
    GameObject* o = MakeRect("BottomBar", parent, {0.5f, 0}, {0, 70}, {528, 124});
    AddPanel(o, kPanel, kPanelTop, 40, 10);
    auto* bar = o->AddComponent<BottomBar>();
    bar->btnTabShop = MakeTab(o->transform(), "TabShop", -172, ImageShape::IconCoin,
                              Color::FromRGBA32(255, 214, 90), "Shop", &bar->shopIcon);
    bar->btnTabHome =
        MakeTab(o->transform(), "TabHome", 0, ImageShape::IconJelly, kGreenTop, "Home");
    bar->btnTapComingSoon = MakeTab(o->transform(), "TabComingSoon", 172, ImageShape::IconLock,
                                    Color::FromRGBA32(220, 214, 240), "Events");

    // The badge hangs on the tab itself, not on either of its two looks, so a change of focus does
    // not take it away. It is created after them so that it draws on top, and starts hidden.
    GameObject* notice =
        MakeRect("Notice", bar->btnTabShop->transform(), {1, 1}, {-26, -8}, {34, 34});
    AddShape(notice, ImageShape::Circle, kRed)->outlineWidth = 3;
    AddText(MakeStretch("Mark", notice->transform()), "!", kCaption);
    notice->SetActive(false);
    bar->iconNotice = notice;

    // Anchored to the bar's top edge and shifted right, so it appears above the Events tab. It
    // takes no touches and starts hidden.
    GameObject* box = MakeRect("ComingSoonBox", o->transform(), {0.5f, 1}, {150, 70}, {240, 76});
    AddPanel(box, kPanelLight, Color::clear(), 26, 8)->raycastTarget = false;
    AddText(MakeStretch("Text", box->transform()), "Coming soon!", kBody, kInk)->shadowOffset = 0;
    box->SetActive(false);
    bar->rectComingSoonBox = box;

    // A marker of zero size on the bar's top edge. As a child it moves with the bar, and
    // ScreenHome::AdjustButtonPlayPosition leaves the play button where it is if this is missing.
    bar->topPoint = MakeRect("TopPoint", o->transform(), {0.5f, 1}, {0, 0}, {0, 0});
    return bar;
}
}  // namespace

// Builds the tree from back to front: sky, the two pages, then the coin counter and the bar. Later
// siblings draw over earlier ones, so the counter and bar stay visible above whichever page is
// showing, and being outside both pages they don't slide with them.
ScreenHome* ScreenHome::Build(Engine::Transform* parent) {
    GameObject* root = MakeStretch("ScreenHome", parent);
    auto* s = root->AddComponent<ScreenHome>();
    s->isHideAllOtherScreen = true;
    // The sky is a child of the root, not of the safe area, so it also fills the screen's edges
    // around notches.
    GameObject* sky = MakeStretch("Background", root->transform());
    AddPanel(sky, kSkyBottom, kSkyTop, 0, 0)->shape = ImageShape::Rect;

    GameObject* safe = MakeStretch("SafeArea", root->transform());
    safe->AddComponent<Engine::UI::SafeArea>();

    GameObject* home = MakeStretch("GroupHome", safe->transform());
    s->groupHome = home->GetComponent<RectTransform>();
    s->sagaMap = MakeMap(home->transform());
    s->btnPlay = MakePlayButton(home->transform(), &s->txtPlayLevel);

    GameObject* shop = MakeStretch("GroupShop", safe->transform());
    s->groupShop = shop->GetComponent<RectTransform>();
    AddText(MakeRect("Title", shop->transform(), {0.5f, 1}, {0, -160}, {400, 70}), "Shop", kTitle);
    s->rewardPack = MakeFreePack(shop->transform());
    AddText(MakeRect("Hint", shop->transform(), {0.5f, 0.5f}, {0, -210}, {420, 80}),
            "Coins buy boosters in a level and a continue when you are stuck.", kCaption)
        ->wrap = true;
    // The shop is built at the centre like the home page, so it has to be off until
    // ScreenHome::Show moves it one width to the left.
    shop->SetActive(false);

    s->coinBank = MakeCoinCounter(safe->transform());
    s->bottomBar = MakeBottomBar(safe->transform());
    // Needs the pack made with the shop page above, so the bar cannot be linked to it any earlier.
    s->bottomBar->rewardPack = s->rewardPack;
    // The finished screen is handed back inactive.
    root->SetActive(false);
    return s;
}

}  // namespace Tavo
