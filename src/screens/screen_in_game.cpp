/*
 * Turns gameplay events into widget updates, and button presses into gameplay requests. The
 * handlers registered in Awake receive a std::any, cast it to the type they expect and write the
 * result to the banner targets, the move text or a button, so the numbers left to collect live in
 * the widgets themselves. A booster press takes one from the stock in PlayerSecret and raises a
 * request; with an empty stock it offers an ad. Candies in flight are recorded in two deques,
 * shared by the handler that launches them and the restart that clears them.
 */
#include "screens/screen_in_game.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/gameplay_events.h"
#include "board/jelly_block.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/skeleton_animation.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "flow/game.h"
#include "flow/gameplay_group.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "level_data/gameplay_config.h"
#include "level_data/prefab_config.h"
#include "screens/base_popup.h"
#include "screens/effect_group.h"
#include "screens/group_combo.h"
#include "screens/group_popup.h"
#include "screens/in_game_widgets.h"
#include "screens/ui_group.h"
#include "screens/ui_spine_animation.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

using Features::Common::EventCallback;
using Features::Common::EventDispatcher;
using Features::Common::HelperType;
using Features::Common::ItemType;
using Features::Common::JellyType;
namespace GP = Features::GamePlay;
namespace G = EventList::GamePlay;

namespace {
void Push(const TrackingEvent::AnalyticEvent& event) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(event);
}
}  // namespace

// Returns 0 both when the goal is met and when the banner or this target is missing, so a caller
// cannot tell the two apart; the three getters below follow the same rule. The candy count can lag
// behind the board, because it drops when the flying candy lands.
int ScreenInGame::RainbowTargetLeft() const {
    return inGameTopBanner && inGameTopBanner->rainbowTarget
               ? inGameTopBanner->rainbowTarget->targetAmount
               : 0;
}
int ScreenInGame::CandyTargetLeft() const {
    return inGameTopBanner && inGameTopBanner->candyTarget
               ? inGameTopBanner->candyTarget->targetAmount
               : 0;
}
int ScreenInGame::FreezeCubeTargetLeft() const {
    return inGameTopBanner && inGameTopBanner->freezeCubeTarget
               ? inGameTopBanner->freezeCubeTarget->targetAmount
               : 0;
}
int ScreenInGame::WoodenBoxTargetLeft() const {
    return inGameTopBanner && inGameTopBanner->woodenBoxTarget
               ? inGameTopBanner->woodenBoxTarget->targetAmount
               : 0;
}

// Listeners added here must come off again in OnDestroy, one for one, with the same event name and
// method. One left behind would have the dispatcher calling a destroyed screen.
void ScreenInGame::Awake() {
    EventDispatcher::RegisterListener(
        G::UPDATE_NEW_LEVEL_OBJECTIVES,
        EventCallback{this, &ScreenInGame::OnUpdateNewLevelObjectives});
    EventDispatcher::RegisterListener(G::UPDATE_MOVE_COUNT,
                                      EventCallback{this, &ScreenInGame::OnUpdateMoveCount});
    EventDispatcher::RegisterListener(G::SPAWN_NEXT_BLOCK,
                                      EventCallback{this, &ScreenInGame::OnSpawnNextBlock});
    // The resolved-item listeners stay registered for the screen's life too and do
    // nothing while it is off: showing and hiding the screen then leaves the
    // dispatcher's lists untouched (no rebuilt lists, nothing allocated).
    ListenToResolvedItems(true);
}

void ScreenInGame::OnDestroy() {
    EventDispatcher::UnregisterListener(
        G::UPDATE_NEW_LEVEL_OBJECTIVES,
        EventCallback{this, &ScreenInGame::OnUpdateNewLevelObjectives});
    EventDispatcher::UnregisterListener(G::UPDATE_MOVE_COUNT,
                                        EventCallback{this, &ScreenInGame::OnUpdateMoveCount});
    EventDispatcher::UnregisterListener(G::SPAWN_NEXT_BLOCK,
                                        EventCallback{this, &ScreenInGame::OnSpawnNextBlock});
    ListenToResolvedItems(false);
}

void ScreenInGame::ListenToResolvedItems(bool on) {
    auto set = [on](std::string_view name, const EventCallback& cb) {
        if (on)
            EventDispatcher::RegisterListener(name, cb);
        else
            EventDispatcher::UnregisterListener(name, cb);
    };
    set(G::RESOLVED_CANDY_BLOCK, EventCallback{this, &ScreenInGame::OnResolvedCandy});
    set(G::MERGED_JELLY_BLOCKS, EventCallback{this, &ScreenInGame::OnMergedJelly});
    set(G::RESOLVED_FROZEN_BLOCK, EventCallback{this, &ScreenInGame::OnResolvedFrozen});
    set(G::RESOLVED_WOODEN_BOX, EventCallback{this, &ScreenInGame::OnResolvedWooden});
    set(G::COMPLETE_MERGE_ANIMATION, EventCallback{this, &ScreenInGame::OnCompleteMergeAnimation});
    set(G::GET_COMBO_JELLY_BLOCK, EventCallback{this, &ScreenInGame::OnCombo});
}

// The handlers for objectives, moves and spawned blocks do not ask this. They update the widgets
// even while the screen is off, so a level set up before the screen is shown still has its numbers
// in place.
bool ScreenInGame::CountsResolvedItems() const {
    return isActiveAndEnabled();
}

void ScreenInGame::Start() {
    if (btnRainbow) SetEvent(btnRainbow->btn, [this] { OnClickRainbow(); });
    if (btnShuffle) SetEvent(btnShuffle->btn, [this] { OnClickShuffle(); });
    SetEvent(btnRestart, [this] { OnClickRestart(); });
    SetEvent(btnBuyHelper, [] {
        UIGroup* ui = Pool::Get<UIGroup>();
        if (ui && ui->groupPopup && ui->groupPopup->popupBuyHelperInGame)
            ui->groupPopup->popupBuyHelperInGame->Show();
    });
    SetEvent(btnSettings, [] {
        UIGroup* ui = Pool::Get<UIGroup>();
        if (ui && ui->groupPopup && ui->groupPopup->popupSetting)
            ui->groupPopup->popupSetting->Show();
    });
    // The end of this animation is what triggers the shuffle itself; OnClickShuffle merely shows
    // the overlay. The skeleton therefore has to be assigned before Start runs.
    if (shuffleSpineAnimation && shuffleSpineAnimation->skeleton) {
        int id = GetInstanceID();
        shuffleSpineAnimation->skeleton->AddCompleteListener([this, id](const Engine::TrackEntry&) {
            // The id is captured by value and checked first, because `this` must not be used once
            // the screen has been destroyed.
            if (Engine::Object::IsAlive(id)) OnShuffleAnimationDone();
        });
    }
}

void ScreenInGame::OnNewGame() {
    int level = Pool::Get<PlayerSecret>()->level;
    if (txtLevel) txtLevel->SetText("Level " + std::to_string(level));
    if (btnRainbow) btnRainbow->SetButtonState(true);
    if (btnShuffle) btnShuffle->SetButtonState(true);
    if (shuffleSpineAnimation) shuffleSpineAnimation->gameObject()->SetActive(false);
    if (btnSettings) btnSettings->SetInteractable(level != 1);
}

// A plain switch, not a counter: two locks in a row are undone by a single UnlockScreen, so
// callers whose locks overlap must agree on who releases.
void ScreenInGame::LockScreen() {
    if (screenLock) screenLock->SetActive(true);
}

void ScreenInGame::UnlockScreen() {
    if (screenLock) screenLock->SetActive(false);
}

// Works in two passes. The first gathers the four totals for the banner's OnNewGame, with 0 for a
// kind that is absent and the last amount when a kind is repeated. The second hands over the jelly
// goals by colour. Rainbow 20, red 8 and candy 3 give OnNewGame(20, 3, 0, 0), then
// SetParticularTargetNumber with red and 8.
void ScreenInGame::OnUpdateNewLevelObjectives(const std::any& data) {
    const auto* d = std::any_cast<GP::UpdateNewLevelObjectives>(&data);
    if (!d) return;
    int any = 0, candy = 0, frozen = 0, wooden = 0;
    for (const auto& o : d->levelObjectives) {
        if (o.itemType == ItemType::Jelly &&
            (o.jellyType == JellyType::Rainbow || o.jellyType == JellyType::Default))
            any = o.amount;
        else if (o.itemType == ItemType::Candy)
            candy = o.amount;
        else if (o.itemType == ItemType::Frozen)
            frozen = o.amount;
        else if (o.itemType == ItemType::WOODEN)
            wooden = o.amount;
    }
    if (txtMovesLeft) txtMovesLeft->SetText(std::to_string(d->moves));
    if (!inGameTopBanner) return;
    // Has to come before the loop below: the colour amounts are written afterwards, so nothing
    // OnNewGame does to the targets can overwrite them.
    inGameTopBanner->OnNewGame(any, candy, frozen, wooden);
    for (const auto& o : d->levelObjectives)
        if (o.itemType == ItemType::Jelly && o.jellyType != JellyType::Rainbow)
            inGameTopBanner->SetParticularTargetNumber(o.jellyType, o.amount);
}

void ScreenInGame::OnUpdateMoveCount(const std::any& data) {
    if (const int* moves = std::any_cast<int>(&data))
        if (txtMovesLeft) txtMovesLeft->SetText(std::to_string(*moves));
}

// Takes the merged amount off the any-colour target and off the matching colour, so one merge can
// advance two goals. With 10 left in total and 3 red left, merging 4 red gives 6 in total and
// max(0, 3 - 4) = 0 red.
void ScreenInGame::OnMergedJelly(const std::any& data) {
    if (!CountsResolvedItems()) return;
    const auto* d = std::any_cast<GP::MergedJellyBlocks>(&data);
    if (!d || !inGameTopBanner) return;
    if (auto* t = inGameTopBanner->rainbowTarget)
        t->SetTargetValue(std::max(0, t->targetAmount - d->amount));
    // A rainbow merge counts towards the six colours at once: 4 rainbow jellies take 4 off blue,
    // red, green and so on, besides the any-colour target above. A new colour target has to be
    // added to this list too.
    if (d->jellyType == JellyType::Rainbow) {
        for (auto* t : {inGameTopBanner->blueTarget, inGameTopBanner->redTarget,
                        inGameTopBanner->greenTarget, inGameTopBanner->orangeTarget,
                        inGameTopBanner->pinkTarget, inGameTopBanner->yellowTarget})
            if (t) t->SetTargetValue(std::max(0, t->targetAmount - d->amount));
    } else if (auto* t = inGameTopBanner->ColourTarget(d->jellyType)) {
        t->SetTargetValue(std::max(0, t->targetAmount - d->amount));
    }
}

// The payload is not read: one event stands for one frozen block, so a source that clears several
// has to raise it several times.
void ScreenInGame::OnResolvedFrozen(const std::any&) {
    if (!CountsResolvedItems()) return;
    if (inGameTopBanner && inGameTopBanner->freezeCubeTarget)
        inGameTopBanner->freezeCubeTarget->Decrease(1);
}

void ScreenInGame::OnResolvedWooden(const std::any&) {
    if (!CountsResolvedItems()) return;
    if (inGameTopBanner && inGameTopBanner->woodenBoxTarget)
        inGameTopBanner->woodenBoxTarget->Decrease(1);
}

// Sends a candy from its place on the board to the banner and lowers the count when it lands. This
// needs the payload, the prefab, the board camera and a canvas above the screen; if one is missing
// the count drops straight away, so the goal advances with or without the flight.
void ScreenInGame::OnResolvedCandy(const std::any& data) {
    if (!CountsResolvedItems()) return;
    InGameTargetImage* target = inGameTopBanner ? inGameTopBanner->candyTarget : nullptr;
    if (!target || target->targetAmount <= 0) return;
    const auto* candy = std::any_cast<GP::ResolvedCandyBlock>(&data);
    GameConfig* config = Pool::Get<GameConfig>();
    const Engine::Prefab* prefab = config && config->gameplayConfig
                                       ? config->gameplayConfig->prefabCandyForCollectingInGame
                                       : nullptr;
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    Engine::Camera* board = gameplay ? gameplay->mainCamera : nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    for (Engine::Transform* t = transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<Engine::UI::Canvas>();
    if (!candy || !prefab || !board || !canvas) {
        target->Decrease(1);  // nothing to fly (no drawing): the count goes down at once
        return;
    }
    // The banner's candy, through the screen, into the board camera's world.
    Engine::Vector2 onScreen = canvas->CanvasToScreen(
        Engine::UI::RectTransform::CanvasRectOf(target->gameObject()).center());
    Engine::Vector3 t = board->ScreenToWorldPoint({onScreen.x, onScreen.y, 0.0f});
    Engine::Vector3 p = candy->position;
    Engine::GameObject* flying = Engine::ObjectPool::Spawn(*prefab);
    flying->transform()->SetPosition(p);
    // A flight ends at scale 0.3, so a candy taken from the pool may still be that small; its size
    // is restored before it shows.
    flying->transform()->SetLocalScale(Engine::Vector3::one());
    flying->SetActive(true);
    std::string id = "collect_candy" + std::to_string(flying->GetInstanceID());
    m_QueueTweenId.push_back(id);
    m_QueueGrabGameObject.push_back(flying);
    // Sets the second leg to 10 world units per second, measured from the start point and not from
    // the dip one unit below it. From (0, 0) to (3, 4) the distance is 5, so that leg lasts 0.5 s
    // and the whole flight 0.8 s.
    float distance = Engine::Vector2{t.x - p.x, t.y - p.y}.magnitude();
    int screenId = GetInstanceID();
    Engine::Transform* ft = flying->transform();
    Engine::DOTween::Sequence()
        .SetId(id)
        .SetTarget(flying)
        .Append(Engine::DOScale(ft, 0.3f, 0.3f).SetEase(Engine::Ease::OutQuad))
        .Join(Engine::DOMove(ft, {p.x, p.y - 1.0f, -2.0f}, 0.3f).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::DOMove(ft, {t.x, t.y, -2.0f}, distance / 10.0f))
        .AppendCallback([this, screenId, flying, id] {
            // The landing may come after the screen is destroyed, and the lines below use its
            // members.
            if (!Engine::Object::IsAlive(screenId)) return;
            if (inGameTopBanner && inGameTopBanner->candyTarget)
                inGameTopBanner->candyTarget->Decrease(1);
            // Removed by value, not from the front: flights last for different times, so a later
            // candy can land first. Once off both lists, the object is not recycled a second time
            // by a restart.
            std::erase(m_QueueTweenId, id);
            std::erase(m_QueueGrabGameObject, flying);
            Engine::ObjectPool::Recycle(flying);
        });
}

void ScreenInGame::OnCombo(const std::any& data) {
    if (!CountsResolvedItems()) return;
    if (const int* count = std::any_cast<int>(&data))
        if (groupCombo) groupCombo->ShowAnimation(*count);
}

void ScreenInGame::OnCompleteMergeAnimation(const std::any&) {
    if (!CountsResolvedItems()) return;
    if (btnShuffle && btnShuffle->btn && !btnShuffle->btn->interactable())
        btnShuffle->SetButtonState(true);
}

// Counterpart of OnClickRainbow: a spent booster keeps its button off until a container arrives
// whose first block is an ordinary jelly. An empty container, a first block of another kind or a
// rainbow jelly leaves it off. Unlike the merge handlers, this one also works while the screen is
// off.
void ScreenInGame::OnSpawnNextBlock(const std::any& data) {
    if (!btnRainbow || !btnRainbow->btn || btnRainbow->btn->interactable()) return;
    GP::BaseBlockContainer* const* c = std::any_cast<GP::BaseBlockContainer*>(&data);
    if (!c || !*c || (*c)->GetAllBlocks().empty()) return;
    auto* jelly = dynamic_cast<GP::JellyBlock*>((*c)->GetAllBlocks().front());
    if (jelly && jelly->type != JellyType::Rainbow) btnRainbow->SetButtonState(true);
}

void ScreenInGame::OnClickRainbow() {
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    if (p->helperRainbowBlockAmount > 0) {
        p->SetHelperRainbowBlockAmount(p->helperRainbowBlockAmount - 1);
        Push(TrackingEvent::UseHelper("rainbow"));
        EventDispatcher::RaiseEvent(G::USE_HELPER_BY_USER,
                                    GP::UsingHelperByUser{HelperType::RainbowBlock});
        // Switched off after the raise. A spawn event handled within the raise finds the button
        // still on, so OnSpawnNextBlock leaves at once, and it takes a later spawn to switch the
        // button back on.
        if (btnRainbow) btnRainbow->SetButtonState(false);
    } else {
        RequestHelperAd(HelperType::RainbowBlock);
    }
}

// Unlike the rainbow request, this one waits for the end of the overlay's animation, although the
// booster is already spent. The button goes off first, so that a second press does not spend
// another one meanwhile.
void ScreenInGame::OnClickShuffle() {
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    if (p->helperShuffleAmount > 0) {
        p->SetHelperShuffleAmount(p->helperShuffleAmount - 1);
        Push(TrackingEvent::UseHelper("shuffle"));
        if (btnShuffle) btnShuffle->SetButtonState(false);
        if (shuffleSpineAnimation) {
            shuffleSpineAnimation->gameObject()->SetActive(true);
        } else {
            OnShuffleAnimationDone();
        }
    } else {
        RequestHelperAd(HelperType::Shuffle);
    }
}

void ScreenInGame::RequestHelperAd(HelperType type) {
    // The booster is the player's once the ad was watched, even if the screen has gone
    // meanwhile; it is then used by pressing again.
    m_HelperOffer.Request([type] {
        PlayerSecret* p = Pool::Get<PlayerSecret>();
        if (!p) return;
        // A type other than Shuffle counts as rainbow, here as in HelperCounter and FlyHelpers. A
        // third kind of booster would need its own branch in these places.
        const bool shuffle = type == HelperType::Shuffle;
        if (shuffle)
            p->SetHelperShuffleAmount(p->helperShuffleAmount + 1);
        else
            p->SetHelperRainbowBlockAmount(p->helperRainbowBlockAmount + 1);
        Push(TrackingEvent::SRAPosition(shuffle ? "helper_shuffle" : "helper_rainbow"));
        Push(TrackingEvent::ReceiveHelper(shuffle ? "shuffle" : "rainbow", 1, "ads_buyhelper"));
    });
}

void ScreenInGame::OnShuffleAnimationDone() {
    EventDispatcher::RaiseEvent(G::USE_HELPER_BY_USER, GP::UsingHelperByUser{HelperType::Shuffle});
    if (shuffleSpineAnimation) shuffleSpineAnimation->gameObject()->SetActive(false);
}

void ScreenInGame::OnClickRestart() {
    // Tweens go first: recycling a candy whose sequence still runs would let it move an object
    // already back in the pool, and its final callback would recycle that object again.
    for (const std::string& id : m_QueueTweenId)
        Engine::DOTween::Kill(id);
    for (Engine::GameObject* o : m_QueueGrabGameObject)
        if (o) Engine::ObjectPool::Recycle(o);
    m_QueueTweenId.clear();
    m_QueueGrabGameObject.clear();
    if (shuffleSpineAnimation) shuffleSpineAnimation->gameObject()->SetActive(false);
    // From level 4 on an interstitial may come first (paced by the services hub);
    // the restart always follows, after the ad or at once.
    auto restart = [] {
        // The lambda captures nothing, so it can run after an ad whatever has become of the
        // screen. NEW_GAME goes out through EventController, not through the EventDispatcher that
        // carries the booster requests.
        Push(TrackingEvent::ClickBtnInMainGameFlow("replay"));
        EventController::RaiseEvent(G::NEW_GAME, EventParam{});
    };
    auto* services = Controllers::Get<ServicesController>();
    const ::Tavo::Game* game = Pool::Get<::Tavo::Game>();  // an A/B variant replaces it
    if (!services || !game) return restart();
    if (services->ShowFullAdsWithTimeAndCondition(
            game->ShowFullAdsCondition(), game->timeDelayFullAds, restart, nullptr, "replay"))
        Push(TrackingEvent::SFAPosition("replay"));
}

UITextHelperCount* ScreenInGame::HelperCounter(HelperType type) const {
    InGameBtnHelper* b = type == HelperType::Shuffle ? btnShuffle : btnRainbow;
    return b ? b->gameObject()->GetComponentInChildren<UITextHelperCount>(true) : nullptr;
}

void ScreenInGame::ShowAnimationGetHelper(int helperRainbow, int helperShuffle, float delayCall) {
    // The boosters are already in the stock: the counters keep the old counts until
    // each flying booster lands on its button.
    const PlayerSecret* p = Pool::Get<PlayerSecret>();
    // Shows the stock without the new arrivals: with 5 rainbow boosters of which 2 were just
    // added, the counter shows 3, and two landings bring it back to 5. The floor at 0 covers a
    // stock smaller than the number flying.
    for (auto [type, n, have] :
         {std::tuple{HelperType::RainbowBlock, helperRainbow, p ? p->helperRainbowBlockAmount : 0},
          std::tuple{HelperType::Shuffle, helperShuffle, p ? p->helperShuffleAmount : 0}})
        if (n > 0)
            if (UITextHelperCount* counter = HelperCounter(type))
                counter->SetTargetValue(std::max(0, have - n), true, 0.0f);
    // The delayed call holds the id, not the screen, which may be destroyed before the delay ends;
    // the lookup then gives null and nothing flies.
    const int id = GetInstanceID();
    Engine::DOVirtual::DelayedCall(
        delayCall,
        [id, helperRainbow, helperShuffle] {
            auto* self = dynamic_cast<ScreenInGame*>(Engine::Object::FindByInstanceID(id));
            if (!self) return;
            self->FlyHelpers(HelperType::RainbowBlock, helperRainbow);
            self->FlyHelpers(HelperType::Shuffle, helperShuffle);
        },
        /*ignoreTimeScale=*/true);
}

void ScreenInGame::FlyHelpers(HelperType type, int n) {
    if (n <= 0) return;
    UITextHelperCount* counter = HelperCounter(type);
    const GameConfig* config = Pool::Get<GameConfig>();
    const Engine::Prefab* prefab =
        config && config->prefabConfig
            ? (type == HelperType::Shuffle ? &config->prefabConfig->prefabShuffleHelper
                                           : &config->prefabConfig->prefabRainbowHelper)
            : nullptr;
    const PlayerSecret* p = Pool::Get<PlayerSecret>();
    const int have =
        p ? (type == HelperType::Shuffle ? p->helperShuffleAmount : p->helperRainbowBlockAmount)
          : 0;
    if (!counter) return;
    if (!prefab || !prefab->build || !gameObject()->activeInHierarchy() || !counter->text) {
        counter->Refresh(true);  // nothing to fly: the count catches up at once
        return;
    }
    // Worked out again because the stock is read anew after the delay. If 5 became 4 meanwhile,
    // with 2 flying, the counter restarts at 2 and ends at 4.
    counter->SetTargetValue(std::max(0, have - n), true, 0.0f);
    // Icons sit at the screen's centre; the counter's centre in the same terms.
    const Engine::Vector2 centre = Engine::UI::RectTransform::CanvasRectOf(gameObject()).center();
    const Engine::Vector2 target =
        Engine::UI::RectTransform::CanvasRectOf(counter->text->gameObject()).center() - centre;
    const int counterId = counter->GetInstanceID();
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* icon = Engine::ObjectPool::Spawn(*prefab, transform());
        icon->transform()->SetAsLastSibling();
        icon->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        auto* rt = icon->GetComponent<Engine::UI::RectTransform>();
        if (!rt) rt = icon->AddComponent<Engine::UI::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->anchoredPosition = {0, 0};
        const Engine::Vector2 burst{std::floor(EffectRandomRange(-300.0f, 300.0f)),
                                    std::floor(EffectRandomRange(-300.0f, 300.0f))};
        auto move = [rt](Engine::Vector2 to, float seconds) {
            return Engine::DOTween::To<Engine::Vector2>(
                       [rt] { return rt->anchoredPosition; },
                       [rt](Engine::Vector2 v) { rt->anchoredPosition = v; }, to, seconds)
                .SetTarget(rt);
        };
        Engine::Transform* t = icon->transform();
        // Lasts 1.3 s: 0.3 s bursting outwards while growing from 0.1 to full size, 0.5 s
        // travelling to the counter and 0.5 s shrinking there. The count rises after the shrink,
        // not on arrival.
        Engine::DOTween::Sequence()
            .SetId("get_helper" + std::to_string(icon->GetInstanceID()))
            .SetTarget(icon)
            .Append(move(burst, 0.3f).SetEase(Engine::Ease::OutSine))
            .Join(Engine::DOScale(t, 1.0f, 0.3f))
            .Append(move(target, 0.5f).SetEase(Engine::Ease::OutSine))
            .Append(Engine::DOScale(t, 0.1f, 0.5f))
            .AppendCallback([icon, counterId] {
                Engine::ObjectPool::Recycle(icon);
                // Adds one to whatever the counter shows at that moment, so the order in which
                // icons land does not matter. The counter is found by id because it may be gone by
                // then.
                if (auto* c = dynamic_cast<UITextHelperCount*>(
                        Engine::Object::FindByInstanceID(counterId)))
                    c->SetTargetValue(c->currentValue() + 1, true, 0.0f);
            });
    }
}

}  // namespace Tavo
