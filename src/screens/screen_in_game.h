#pragma once
// ScreenInGame: the screen in front while a level plays: level title, moves left,
// the objective banner, restart, the two booster buttons with their counts, the
// purchase and settings buttons, the shuffle animation and the combo banner. It
// follows the level only through gameplay-dispatcher events and asks for boosters
// with "Gameplay.USE_HELPER_BY_USER".
//   Event wiring   Awake (for the screen's life; resolved items count only while on)
//   Flow calls     OnNewGame, LockScreen, UnlockScreen
//   Buttons        rainbow, shuffle, restart, buy booster, settings
//   Build          the screen's widget tree (screen_in_game_layout.cpp)

#include <any>
#include <deque>
#include <string>

#include "level_data/common_types.h"
#include "screens/rewarded_offer.h"
#include "screens/screen_ui.h"

namespace Engine::UI {
class Button;
class Text;
class Image;
}  // namespace Engine::UI

namespace Tavo {

class InGameTopBanner;
class InGameBtnHelper;
class UISpineAnimation;
class GroupCombo;
class UITextHelperCount;

class ScreenInGame : public ScreenUI {
public:
    InGameTopBanner* inGameTopBanner = nullptr;
    InGameBtnHelper* btnRainbow = nullptr;
    InGameBtnHelper* btnShuffle = nullptr;
    Engine::UI::Button* btnRestart = nullptr;
    Engine::UI::Text* txtLevel = nullptr;
    Engine::UI::Text* txtMovesLeft = nullptr;
    UISpineAnimation* shuffleSpineAnimation = nullptr;
    GroupCombo* groupCombo = nullptr;
    Engine::UI::Button* btnBuyHelper = nullptr;
    Engine::UI::Button* btnSettings = nullptr;
    Engine::GameObject* screenLock = nullptr;
    std::deque<std::string> m_QueueTweenId;
    std::deque<Engine::GameObject*> m_QueueGrabGameObject;

    bool IS_PAUSE_GAME() const override { return false; }

    int RainbowTargetLeft() const;
    int CandyTargetLeft() const;
    int FreezeCubeTargetLeft() const;
    int WoodenBoxTargetLeft() const;

    void OnNewGame();
    void LockScreen();
    void UnlockScreen();
    // The purchase popup added boosters (already in the stock): after `delayCall`
    // seconds of real time each one flies from the centre to its button, where the
    // count goes up by one as it lands.
    void ShowAnimationGetHelper(int helperRainbow, int helperShuffle, float delayCall);

    // Contract: subscribes for good to the objectives, the moves, the spawns and the
    // resolved-item, merge and combo events (those only act while the screen is on).
    void Awake() override;
    // Contract: wires the buttons and the shuffle animation's completion.
    void Start() override;
    void OnDestroy() override;

    void OnClickRainbow();
    void OnClickShuffle();
    void OnClickRestart();

    // Builds the screen's widgets under `parent` (a canvas or the UI group).
    static ScreenInGame* Build(Engine::Transform* parent);

private:
    void OnUpdateNewLevelObjectives(const std::any& data);
    void OnUpdateMoveCount(const std::any& data);
    void OnSpawnNextBlock(const std::any& data);
    void OnResolvedCandy(const std::any& data);
    void OnMergedJelly(const std::any& data);
    void OnResolvedFrozen(const std::any& data);
    void OnResolvedWooden(const std::any& data);
    void OnCompleteMergeAnimation(const std::any& data);
    void OnCombo(const std::any& data);
    void OnShuffleAnimationDone();
    // None left: a rewarded ad grants one booster of the kind.
    void RequestHelperAd(Features::Common::HelperType type);
    UITextHelperCount* HelperCounter(Features::Common::HelperType type) const;
    void FlyHelpers(Features::Common::HelperType type, int n);
    void ListenToResolvedItems(bool on);
    // Whether the resolved-item, merge and combo events reach the screen now (while on).
    bool CountsResolvedItems() const;

    RewardedOffer m_HelperOffer;
};

}  // namespace Tavo
