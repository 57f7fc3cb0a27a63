// The in-game screen's widget tree: a top bar (settings, level title, restart,
// moves, the objective row), the booster bar at the bottom, the shuffle overlay,
// the combo banners and the input lock. All inside the device safe area.
#include "engine/game_object.h"
#include "engine/skeleton_animation.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "screens/above_banner_layout.h"
#include "screens/group_combo.h"
#include "screens/in_game_widgets.h"
#include "screens/screen_in_game.h"
#include "screens/ui_kit.h"
#include "screens/ui_spine_animation.h"

namespace Tavo {

using namespace UIKit;
using Engine::Color;
using Engine::GameObject;
using Engine::UI::ImageShape;

namespace {
// Builds one goal tile with the icon at the top and the amount at the bottom. The tile and its
// tick both start hidden and the amount reads 0; showing them is left to the code that sets the
// goals.
InGameTargetImage* MakeTarget(Engine::Transform* row, const char* name, ImageShape icon,
                              Color colour) {
    GameObject* o = MakeRect(name, row, {0.5f, 0.5f}, {0, 0}, {70, 96});
    AddShape(MakeRect("Icon", o->transform(), {0.5f, 1}, {0, -28}, {54, 54}), icon, colour);
    auto* t = o->AddComponent<InGameTargetImage>();
    t->txtTargetAmount =
        AddText(MakeRect("Amount", o->transform(), {0.5f, 0}, {0, 18}, {70, 30}), "0", kBody);
    // Shares its anchor and offset with the amount, so it sits where the number is and the two
    // would overlap if shown together.
    GameObject* tick = MakeRect("Finish", o->transform(), {0.5f, 0}, {0, 18}, {30, 30});
    AddShape(tick, ImageShape::IconTick, kGreenTop);
    tick->SetActive(false);
    t->imgTargetFinish = tick;
    o->SetActive(false);
    return t;
}

// Builds a booster as two siblings under one holder: the button, which carries the veil and both
// badges, and the lock panel. As the lock is not a child of the button, it can show while the
// button is hidden. `unlock` is stored as the level for that choice.
InGameBtnHelper* MakeBooster(Engine::Transform* bar, const char* name, float x, ImageShape icon,
                             Color colour, Color top, Features::Common::HelperType type,
                             int unlock) {
    GameObject* o = MakeRect(name, bar, {0.5f, 0.5f}, {x, 0}, {120, 120});
    auto* helper = o->AddComponent<InGameBtnHelper>();
    helper->lvlUnlock = unlock;
    Engine::UI::Button* b = MakeButton("Button", o->transform(), {0.5f, 0.5f}, {0, 0}, {116, 116},
                                       colour, top, "", icon);
    helper->btn = b;
    // Dim veil while the booster cannot be used.
    GameObject* veil = MakeStretch("Disabled", b->transform(), 0);
    // With raycastTarget off, the veil dims the button without standing between it and the
    // pointer.
    AddPanel(veil, Color{0.1f, 0.08f, 0.2f, 0.45f}, Color::clear(), 34, 0)->raycastTarget = false;
    veil->SetActive(false);
    helper->imgDisabled = veil;
    // The count badge (or the ad badge when none are left).
    GameObject* info = MakeRect("Info", b->transform(), {1, 1}, {-8, -8}, {48, 48});
    AddShape(info, ImageShape::Circle, kRed)->outlineWidth = 3;
    // The counter sits on the very badge it is given as imgInfo, so deactivating that badge
    // deactivates the counter's object too. HelperCounter reaches it by searching the children of
    // the booster's holder.
    auto* count = info->AddComponent<UITextHelperCount>();
    count->helperType = type;
    count->text = AddText(MakeStretch("Count", info->transform()), "0", kCaption);
    helper->imgIconInfo = info;
    count->imgInfo = info;
    // A sibling of the count badge at the same corner, not its child, so it can appear while the
    // count badge is hidden.
    GameObject* ads = MakeRect("Ads", b->transform(), {1, 1}, {-8, -8}, {56, 40});
    AddPanel(ads, kGreen, kGreenTop, 14, 0)->raycastTarget = false;
    AddText(MakeStretch("Caption", ads->transform()), "+1", kCaption);
    ads->SetActive(false);
    count->imgAds = ads;
    // Shown instead of the button before the unlock level.
    GameObject* lock = MakeRect("Lock", o->transform(), {0.5f, 0.5f}, {0, 0}, {116, 116});
    AddPanel(lock, Color::FromRGBA32(120, 110, 160), Color::FromRGBA32(150, 140, 190), 34, 6);
    AddShape(MakeRect("Icon", lock->transform(), {0.5f, 0.5f}, {0, 14}, {52, 52}),
             ImageShape::IconLock, Color::FromRGBA32(235, 230, 250));
    helper->txtLevelUnlock =
        AddText(MakeRect("Level", lock->transform(), {0.5f, 0}, {0, 22}, {110, 30}), "", kCaption);
    lock->SetActive(false);
    helper->objLock = lock;
    return helper;
}

// Builds a combo banner from plain widgets and adds a skeleton whose "animation" is given a length
// of 1.2 s. The banners share one position, so they would cover one another if shown together;
// they start hidden.
Engine::SkeletonAnimation* MakeBanner(Engine::Transform* parent, const char* name, const char* text,
                                      Color colour) {
    GameObject* o = MakeRect(name, parent, {0.5f, 0.5f}, {0, 120}, {420, 120});
    AddPanel(o, colour, Color::clear(), 40, 10)->raycastTarget = false;
    AddText(MakeStretch("Text", o->transform()), text, kTitle);
    auto* skel = o->AddComponent<Engine::SkeletonAnimation>();
    skel->SetAnimationDuration("animation", 1.2f);
    o->SetActive(false);
    return skel;
}
}  // namespace

// Fills the fields that Start later reads to attach its listeners, so a button or skeleton
// assigned after Start would get no handler. The two bars hang from the safe area, whereas the
// shuffle overlay, the combo banners and the lock hang from the root and are not held to that
// area. Creation order matters among these siblings: the later ones lie on top.
ScreenInGame* ScreenInGame::Build(Engine::Transform* parent) {
    GameObject* root = MakeStretch("ScreenInGame", parent);
    auto* s = root->AddComponent<ScreenInGame>();
    GameObject* safe = MakeStretch("SafeArea", root->transform());
    safe->AddComponent<Engine::UI::SafeArea>();

    // Top bar.
    GameObject* top = MakeRect("TopBar", safe->transform(), {0.5f, 1}, {0, -120}, {512, 220});
    AddPanel(top, kPanel, kPanelTop, 36, 10);
    s->btnSettings = MakeButton("BtnSettings", top->transform(), {0, 1}, {50, -48}, {72, 72},
                                Color::FromRGBA32(120, 104, 214), Color::FromRGBA32(150, 134, 234),
                                "", ImageShape::IconGear);
    s->btnRestart = MakeButton("BtnRestart", top->transform(), {1, 1}, {-50, -48}, {72, 72},
                               Color::FromRGBA32(120, 104, 214), Color::FromRGBA32(150, 134, 234),
                               "", ImageShape::IconRestart);
    // The text is a placeholder until OnNewGame writes the player's level.
    s->txtLevel = AddText(MakeRect("TxtLevel", top->transform(), {0.5f, 1}, {0, -48}, {300, 60}),
                          "Level 1", kHeading);
    GameObject* moves = MakeRect("Moves", top->transform(), {0, 0}, {78, 66}, {128, 112});
    AddPanel(moves, kPanelLight, Color::clear(), 24, 0)->raycastTarget = false;
    AddText(MakeRect("Label", moves->transform(), {0.5f, 1}, {0, -20}, {120, 26}), "Moves",
            kCaption, kInk);
    s->txtMovesLeft =
        AddText(MakeRect("TxtMovesLeft", moves->transform(), {0.5f, 0}, {0, 38}, {120, 56}), "0",
                kTitle, kInk);
    s->txtMovesLeft->shadowOffset = 0;
    GameObject* goals = MakeRect("Goals", top->transform(), {0, 0}, {334, 66}, {340, 112});
    AddPanel(goals, Color{1, 1, 1, 0.12f}, Color::clear(), 24, 0)->raycastTarget = false;
    GameObject* row = MakeStretch("Row", goals->transform(), 4);
    // Lines the goal tiles up: four tiles 70 wide with three gaps of 4 take 292 units of the
    // 340-wide box.
    row->AddComponent<Engine::UI::HorizontalLayoutGroup>()->spacing = 4;
    auto* banner = goals->AddComponent<InGameTopBanner>();
    // Labelled "Any" because OnMergedJelly lowers this target for merges of whatever colour, not
    // for rainbow jellies alone.
    banner->rainbowTarget = MakeTarget(row->transform(), "Any", ImageShape::IconJelly,
                                       Color::FromRGBA32(190, 120, 255));
    banner->candyTarget = MakeTarget(row->transform(), "Candy", ImageShape::IconCandy,
                                     Color::FromRGBA32(255, 110, 170));
    banner->freezeCubeTarget =
        MakeTarget(row->transform(), "Frozen", ImageShape::IconIce, Color::white());
    banner->woodenBoxTarget =
        MakeTarget(row->transform(), "Wooden", ImageShape::IconBox, Color::white());
    // The six colour targets from here on are the ones OnMergedJelly lists for a rainbow merge, so
    // a colour added here has to be added there as well.
    banner->blueTarget = MakeTarget(row->transform(), "Blue", ImageShape::IconJelly,
                                    Color::FromRGBA32(70, 140, 240));
    banner->redTarget =
        MakeTarget(row->transform(), "Red", ImageShape::IconJelly, Color::FromRGBA32(235, 70, 80));
    banner->greenTarget = MakeTarget(row->transform(), "Green", ImageShape::IconJelly,
                                     Color::FromRGBA32(80, 200, 100));
    banner->orangeTarget = MakeTarget(row->transform(), "Orange", ImageShape::IconJelly,
                                      Color::FromRGBA32(250, 150, 50));
    banner->pinkTarget = MakeTarget(row->transform(), "Pink", ImageShape::IconJelly,
                                    Color::FromRGBA32(245, 120, 190));
    banner->yellowTarget = MakeTarget(row->transform(), "Yellow", ImageShape::IconJelly,
                                      Color::FromRGBA32(250, 215, 60));
    s->inGameTopBanner = banner;

    // Booster bar.
    GameObject* bar = MakeRect("BoosterBar", safe->transform(), {0.5f, 0}, {0, 90}, {512, 150});
    bar->AddComponent<AboveBannerLayout>();  // never under the bottom banner
    // The last argument is the unlock level: 3 for this booster, 5 for the shuffle below.
    s->btnRainbow = MakeBooster(bar->transform(), "BtnRainbow", -90, ImageShape::IconRainbow,
                                Color::FromRGBA32(255, 255, 255), Color::FromRGBA32(255, 255, 255),
                                Features::Common::HelperType::RainbowBlock, 3);
    // Tinted once MakeBooster has built the button in white; btn and its graphic come from that
    // call, so this has to stay below it.
    s->btnRainbow->btn->targetGraphic->color = Color::FromRGBA32(96, 170, 250);
    s->btnShuffle = MakeBooster(bar->transform(), "BtnShuffle", 90, ImageShape::IconShuffle,
                                Color::FromRGBA32(255, 160, 70), Color::FromRGBA32(255, 196, 120),
                                Features::Common::HelperType::Shuffle, 5);
    // Clears the shuffle booster: with offsets taken between centres, that one reaches 90 + 60 =
    // 150 and this button starts at 210 - 38 = 172.
    s->btnBuyHelper = MakeButton("BtnBuyHelper", bar->transform(), {0.5f, 0.5f}, {210, 0}, {76, 76},
                                 kGreen, kGreenTop, "", ImageShape::IconPlus);

    // Shuffle overlay.
    GameObject* shuffle = MakeStretch("ShuffleAnimation", root->transform());
    AddPanel(shuffle, Color{0.05f, 0.03f, 0.12f, 0.35f}, Color::clear(), 0, 0)->shape =
        ImageShape::Rect;
    AddShape(MakeRect("Icon", shuffle->transform(), {0.5f, 0.5f}, {0, 40}, {180, 180}),
             ImageShape::IconShuffle, Color::FromRGBA32(255, 196, 120));
    AddText(MakeRect("Text", shuffle->transform(), {0.5f, 0.5f}, {0, -90}, {400, 60}), "Shuffle!",
            kTitle);
    auto* spine = shuffle->AddComponent<UISpineAnimation>();
    // Start listens for the completion of this skeleton's animation, and that is what raises the
    // shuffle request, so the wrapper must know its skeleton by then.
    spine->skeleton = shuffle->AddComponent<Engine::SkeletonAnimation>();
    spine->animations = {{"animation", 0.8f, false, 0.0f}};
    // Hidden until OnClickShuffle activates it; the end of the animation, a new game or a restart
    // hides it again.
    shuffle->SetActive(false);
    s->shuffleSpineAnimation = spine;

    // Combo banners.
    GameObject* combo = MakeStretch("GroupCombo", root->transform());
    auto* group = combo->AddComponent<GroupCombo>();
    // The three combo fields take lists, filled here with a single banner apiece.
    group->doubleSkeletons = {
        MakeBanner(combo->transform(), "Double", "Great!", Color::FromRGBA32(80, 170, 250))};
    group->tripleSkeletons = {
        MakeBanner(combo->transform(), "Triple", "Amazing!", Color::FromRGBA32(240, 120, 200))};
    group->quadSkeletons = {
        MakeBanner(combo->transform(), "Quad", "Incredible!", Color::FromRGBA32(255, 170, 40))};
    s->groupCombo = group;

    // Input lock: over everything, takes every press.
    GameObject* lock = MakeStretch("ScreenLock", root->transform());
    // Invisible but still there for the pointer: unlike the purely decorative panels above, it
    // does not have raycastTarget switched off. It is created last so that it lies over the
    // overlay and the banners.
    AddPanel(lock, Color::clear(), Color::clear(), 0, 0)->shape = ImageShape::Rect;
    lock->SetActive(false);
    s->screenLock = lock;

    // Handed back switched off, so the caller has to activate it. Until then CountsResolvedItems
    // is false and resolved items, merges and combos are ignored.
    root->SetActive(false);
    return s;
}

}  // namespace Tavo
