/*
 * Drives the small displays around a level: objective counters, booster buttons and booster
 * counts. The banner sets up its targets in OnNewGame, after which single colours are switched on
 * and counts lowered as play goes on. Booster buttons and badges take their state from the
 * PlayerSecret in the pool; a badge also listens for its booster's change notice and rereads the
 * count.
 */
#include "screens/in_game_widgets.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_list.h"
#include "framework/observer.h"
#include "framework/pool.h"

namespace Tavo {

using Features::Common::HelperType;
using Features::Common::JellyType;

void InGameTargetImage::SetTargetAmount(int n) {
    // Here 0 means the level has no such objective, so the whole target disappears.
    // SetTargetValue(0) instead means it has been met and shows the tick.
    if (n == 0) {
        gameObject()->SetActive(false);
        targetAmount = 0;
        return;
    }
    gameObject()->SetActive(true);
    // Undoes the finished look that SetTargetValue(0) may have left from an earlier level; the
    // count below is turned back on for the same reason.
    if (imgTargetFinish) imgTargetFinish->SetActive(false);
    targetAmount = n;
    if (txtTargetAmount) {
        txtTargetAmount->gameObject()->SetActive(true);
        txtTargetAmount->SetText(std::to_string(n));
    }
}

void InGameTargetImage::SetTargetValue(int v) {
    if (v < 0) return;
    targetAmount = v;
    if (txtTargetAmount) {
        txtTargetAmount->SetText(std::to_string(v));
        txtTargetAmount->gameObject()->SetActive(v != 0);
    }
    if (imgTargetFinish) imgTargetFinish->SetActive(v == 0);
}

void InGameTargetImage::Decrease(int by) {
    // A target already at 0 is left alone, so an unused one gets no tick. With 3 left, lowering by
    // 5 gives 0 and the tick.
    if (targetAmount > 0) SetTargetValue(std::max(0, targetAmount - by));
}

void InGameTopBanner::OnNewGame(int anyColour, int candy, int frozen, int wooden) {
    if (rainbowTarget) rainbowTarget->SetTargetAmount(anyColour);
    if (candyTarget) candyTarget->SetTargetAmount(candy);
    if (freezeCubeTarget) freezeCubeTarget->SetTargetAmount(frozen);
    if (woodenBoxTarget) woodenBoxTarget->SetTargetAmount(wooden);
    // Colour targets start hidden, so SetParticularTargetNumber has to be called after this, or
    // its amounts are wiped.
    for (auto* t : {blueTarget, redTarget, greenTarget, orangeTarget, pinkTarget, yellowTarget})
        if (t) t->SetTargetAmount(0);
}

InGameTargetImage* InGameTopBanner::ColourTarget(JellyType colour) const {
    switch (colour) {
        case JellyType::Color1:
            return blueTarget;
        case JellyType::Color2:
            return redTarget;
        case JellyType::Color3:
            return greenTarget;
        case JellyType::Color4:
            return orangeTarget;
        case JellyType::Color5:
            return pinkTarget;
        case JellyType::Color6:
            return yellowTarget;
        default:
            return nullptr;
    }
}

void InGameTopBanner::SetParticularTargetNumber(JellyType colour, int amount) {
    // A colour outside Color1 to Color6 has no target and is ignored.
    if (InGameTargetImage* t = ColourTarget(colour)) t->SetTargetAmount(amount);
}

void InGameBtnHelper::Start() {
    if (txtLevelUnlock) txtLevelUnlock->SetText("Lv. " + std::to_string(lvlUnlock));
}

void InGameBtnHelper::SetButtonState(bool isEnable) {
    // The level is read on each call, so the lock opens at the next call after the player reaches
    // lvlUnlock. With lvlUnlock 5, level 4 is locked and level 5 is not.
    bool locked = Pool::Get<PlayerSecret>()->level < lvlUnlock;
    if (objLock) objLock->SetActive(locked);
    if (btn) {
        // The lock decides whether the button is seen, isEnable whether it reacts.
        btn->gameObject()->SetActive(!locked);
        btn->SetInteractable(isEnable);
    }
    if (imgDisabled) imgDisabled->SetActive(!isEnable);
    if (imgIconInfo) imgIconInfo->SetActive(isEnable);
}

void UITextHelperCount::Awake() {
    // helperType must be set before this runs and stay the same until OnDestroy, which works out
    // the event name from it again to remove the observer.
    std::string_view name = helperType == HelperType::Shuffle
                                ? EventList::GamePlay::HELPER_SHUFFLE_CHANGE
                                : EventList::GamePlay::HELPER_RAINBOW_BLOCK_CHANGE;
    Observer::AddObserver(name, CallbackObserverVoid{this, &UITextHelperCount::OnHelperChanged});
}

void UITextHelperCount::OnDestroy() {
    UITextCountAnimation::OnDestroy();
    std::string_view name = helperType == HelperType::Shuffle
                                ? EventList::GamePlay::HELPER_SHUFFLE_CHANGE
                                : EventList::GamePlay::HELPER_RAINBOW_BLOCK_CHANGE;
    Observer::RemoveObserver(name, CallbackObserverVoid{this, &UITextHelperCount::OnHelperChanged});
}

void UITextHelperCount::OnHelperChanged() {
    // Notices are skipped while hidden; OnEnable refreshes on the next showing.
    if (gameObject()->activeInHierarchy()) Refresh(false);
}

void UITextHelperCount::OnEnable() {
    Refresh(true);
}

void UITextHelperCount::Refresh(bool force) {
    if (helperType != HelperType::RainbowBlock && helperType != HelperType::Shuffle) return;
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    if (!p) return;
    int count =
        helperType == HelperType::Shuffle ? p->helperShuffleAmount : p->helperRainbowBlockAmount;
    // At 0 the badge swaps the count for imgAds and sets no new target, so the counter keeps its
    // last one. Going from 1 to 0 and then to 3, it still holds target 1 when 3 is set.
    if (count > 0) {
        if (imgInfo) imgInfo->SetActive(true);
        if (imgAds) imgAds->SetActive(false);
        SetTargetValue(count, force, 0.5f);
    } else {
        if (imgAds) imgAds->SetActive(true);
        if (imgInfo) imgInfo->SetActive(false);
    }
}

}  // namespace Tavo
