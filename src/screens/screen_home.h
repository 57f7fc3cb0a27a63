#pragma once
// ScreenHome: the screen between levels. Two pages side by side: the home page
// (the level path and the play button) and the shop page (the free coin pack). The
// bottom bar's tabs and a quick horizontal swipe slide between them; the coin
// counter at the top leads to the shop.
//   Show       pages reset, bottom bar fitted, the path rebuilt around the player's
//              level and held above the play button after half a second
//   Buttons    play (starts the player's level), coin counter (shop page)
//   Pages      SwitchToHomePage / SwitchToShopPage slide both pages over 0.5 s
//   Build      the widget tree (screen_home_layout.cpp)

#include <any>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "screens/screen_ui.h"

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Tavo {

class HomeSagaMap;
class BottomBar;
class CurrencyBank;
class CurrencyRewardPackUI;

class ScreenHome : public ScreenUI {
public:
    // Canvas units the path's current level is held above the play button.
    static constexpr float kCurrentLevelOffset = 200.0f;
    // Seconds after the show before the path settles on the current level.
    static constexpr float kClampDelay = 0.5f;

    HomeSagaMap* sagaMap = nullptr;
    Engine::UI::Button* btnPlay = nullptr;
    Engine::UI::Text* txtPlayLevel = nullptr;  // the level Play starts
    BottomBar* bottomBar = nullptr;
    CurrencyBank* coinBank = nullptr;
    Engine::UI::RectTransform* groupHome = nullptr;
    Engine::UI::RectTransform* groupShop = nullptr;
    CurrencyRewardPackUI* rewardPack = nullptr;
    bool m_IsFirstShowInSession = true;

    std::string SwitchTweenId() const;

    // Contract: the screen is registered in Pool as the home screen; listens to the
    // banner height and wires its buttons and the bar.
    void Awake() override;
    // Contract: the path knows the player's level before the first show.
    void Start() override;
    // Contract: stops listening.
    void OnDestroy() override;
    // Contract: the banner strip the home screen hid comes back (unless ads are off).
    void OnDisable() override;
    // Contract: every frame while shown; the banner strip stays hidden (a banner that
    // comes up meanwhile switches it on).
    void LateUpdate() override;
    void Show() override;

    void SetUpBottomBar();
    void AdjustButtonPlayPosition();
    void OnClickButtonPlayGame();
    void SwitchToHomePage();
    void SwitchToShopPage();
    // Runs the path's InitScroller after the next frame's end (layout settled).
    Engine::Routine RefreshSagaMap();
    void BakeCurrencyTaker();
    void OnUpdateBannerHeight(const std::any& payload);

    // The page showing now: false for home, true for the shop (after a slide ends).
    bool IsShopShowing() const;

    static ScreenHome* Build(Engine::Transform* parent);

private:
    void SlidePages(bool toShop);
    void HideBannerStrip();
    std::vector<int> m_StripIds;  // the scene's banner strips, by instance id
    bool m_HaveStrips = false;
    void SetLevelProgress();
    Engine::Routine IEClampToCurrentLevel();
};

}  // namespace Tavo
