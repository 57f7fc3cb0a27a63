/*
 * Flies pooled icons over the canvas in two phases: a joint burst to random points around the
 * start, then a staggered flight to the end point. Both groups build this as one tween sequence
 * with an id of their own, so a new effect kills the running one and reuses its icons. PlaceAt and
 * MoveTo turn canvas points into positions relative to the icon's parent. The groups differ in
 * when the amount is handed over: EffectGroup does it before the sequence is built,
 * EffectCoinGroup from a callback within it.
 */
#include "screens/effect_group.h"

#include <cmath>
#include <cstdint>

#include "economy/coin_wallet.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow/gameplay_group.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo {

namespace {
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

const char* TypeName(EffectType type) {
    switch (type) {
        case EffectType::Gold:
            return "Gold";
    }
    return "Unknown";
}

// Puts an icon's centre on a canvas point (icons are anchored at their parent's centre).
void PlaceAt(GameObject* icon, Vector2 canvasPoint) {
    auto* rt = icon->GetComponent<RectTransform>();
    if (!rt) rt = icon->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    Transform* p = icon->transform()->parent();
    // The anchored position counts from the parent's centre, so that centre is subtracted: canvas
    // point (50, 300) under a parent centred at (0, 100) becomes (50, 200). An icon without a
    // parent uses the canvas origin.
    Vector2 origin = p ? RectTransform::CanvasRectOf(p->gameObject()).center() : Vector2{};
    rt->anchoredPosition = canvasPoint - origin;
}

// Expects an icon that has been through PlaceAt, which guarantees the RectTransform used here
// unchecked and the centre anchors that the offset relies on.
Engine::Tween MoveTo(GameObject* icon, Vector2 canvasPoint, float seconds) {
    auto* rt = icon->GetComponent<RectTransform>();
    Transform* p = icon->transform()->parent();
    Vector2 origin = p ? RectTransform::CanvasRectOf(p->gameObject()).center() : Vector2{};
    return Engine::DOTween::To<Vector2>([rt] { return rt->anchoredPosition; },
                                        [rt](Vector2 v) { rt->anchoredPosition = v; },
                                        canvasPoint - origin, seconds)
        .SetTarget(rt);
}

Vector2 InUnitDisc() {
    // Uniform in the disc: the square root keeps the centre from crowding.
    float a = EffectRandomRange(0.0f, 6.2831853f);
    // A random value of 0.25 gives radius 0.5, so a quarter of the points fall in the inner
    // half-radius disc, which holds a quarter of the area.
    float r = std::sqrt(EffectRandomRange(0.0f, 1.0f));
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

float EffectRandomRange(float min, float max) {
    // One state serves all callers and starts from a fixed value, so the sequence repeats from
    // launch to launch. It must not be 0, because the shifts and xors would then yield 0 forever.
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 16777216 (2 to the 24th)
    // gives a fraction from 0 to just under 1.
    return min + (max - min) * static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

Engine::Vector3 UIWorldPosition(const Engine::GameObject* element) {
    if (!element) return {};
    Vector2 c = RectTransform::CanvasRectOf(element).center();
    return {c.x, c.y, 0.0f};
}

float CanvasUnitsPerWorldUnit() {
    const GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    const Engine::Camera* board = gameplay ? gameplay->mainCamera : nullptr;
    const auto& canvases = Engine::UI::Canvas::All();
    if (!board || canvases.empty() || board->orthographicSize() <= 0) return 100.0f;
    // The orthographic size is half the visible height, hence the factor 2: a canvas 1000 units
    // high over size 5 gives 100 units per world unit. The first canvas in the list is the one
    // measured.
    return canvases.front()->canvasSize().y / (2.0f * board->orthographicSize());
}

// ---- EffectGroup ----

void EffectGroup::LocateGroup() {
    Pool::Set(this);
}

void EffectGroup::Start() {
    for (size_t i = 0; i < effectPrefabs.size(); ++i)
        TweenId(static_cast<EffectType>(i));
}

const std::string& EffectGroup::TweenId(EffectType type) {
    // References into a std::map survive later insertions, so callers can hold on to the returned
    // string while ids for other types are added.
    std::string& id = m_TweenIDs[type];
    if (id.empty()) id = std::string("Effect") + TypeName(type) + std::to_string(GetInstanceID());
    return id;
}

void EffectGroup::OnDestroy() {
    for (auto& [type, id] : m_TweenIDs)
        Engine::DOTween::Kill(id);
}

Engine::Transform* EffectGroup::Parent() {
    return parent ? parent : transform();
}

void EffectGroup::ShowEffect(EffectType type, int amount, Vector3 posFrom, Vector3 posTo,
                             std::function<void()> onFinish) {
    std::function<void(int)> credit;
    // The wallet is told not to update the UI, so the counters wait for the UPDATE_CURRENCY event
    // raised in the finish callback below.
    if (type == EffectType::Gold) credit = [](int n) { CoinWallet::Credit(n, /*updateUI=*/false); };
    ShowEffect(
        type, amount, posFrom, posTo, std::move(credit),
        [onFinish = std::move(onFinish)] {
            Features::Common::EventDispatcher::RaiseEvent(EventList::GamePlay::UPDATE_CURRENCY);
            if (onFinish) onFinish();
        },
        10);
}

void EffectGroup::ShowEffectOnly(EffectType type, Vector3 posFrom, Vector3 posTo,
                                 std::function<void()> onFinish) {
    // A null addResource skips the credit, but the full form still raises SAVE_DATA;
    // UPDATE_CURRENCY is not raised on this path.
    ShowEffect(type, 0, posFrom, posTo, nullptr, std::move(onFinish), 10);
}

void EffectGroup::ShowEffect(EffectType type, int amount, Vector3 posFrom, Vector3 posTo,
                             std::function<void(int)> addResource, std::function<void()> onFinish,
                             int resourcesDisplay) {
    const std::string& id = TweenId(type);
    Engine::DOTween::Kill(id);
    // Handing over the amount before the save event lets the save include it, and a flight cut
    // short later cannot undo it.
    if (addResource) addResource(amount);
    EventController::RaiseEvent(EventList::SAVE_DATA);
    std::vector<GameObject*>& icons = m_ListEffect[type];
    const size_t index = static_cast<size_t>(type);
    Engine::Transform* into = Parent();
    // Over the screens that started the effect.
    into->SetAsLastSibling();
    // The icon list only grows: a later effect instantiates just the shortfall. Without a usable
    // template it may stay empty, and the sequence then carries only the finish callback, so
    // onFinish still runs.
    if (index < effectPrefabs.size() && effectPrefabs[index].build)
        while (static_cast<int>(icons.size()) < resourcesDisplay) {
            GameObject* icon = Engine::Instantiate(effectPrefabs[index], into);
            icon->transform()->SetLocalScale(Vector3::one());
            icons.push_back(icon);
        }
    // Every pooled icon is reset, not just those about to fly, since a killed flight can leave
    // some switched on halfway.
    for (GameObject* icon : icons) {
        PlaceAt(icon, Flat(posFrom));
        icon->SetActive(false);
    }
    const int shown = std::min<int>(resourcesDisplay, static_cast<int>(icons.size()));
    // With the fallback scale of 100, the default 0.8 world units become a radius of 80 canvas
    // units.
    const float radius = spawnRadius * CanvasUnitsPerWorldUnit();
    const float burst = timeFly * 0.3f;
    const int self = GetInstanceID();
    Engine::Sequence seq = Engine::DOTween::Sequence();
    seq.SetId(id).SetTarget(gameObject());
    // Phase 1: all burst out together.
    for (int i = 0; i < shown; ++i) {
        GameObject* icon = icons[static_cast<size_t>(i)];
        icon->SetActive(true);
        Vector2 to = Flat(posFrom) + InUnitDisc() * radius;
        seq.Insert(0.0f, MoveTo(icon, to, burst).SetEase(Engine::Ease::InQuart));
    }
    // Phase 2: one after another to the end point, each off on arrival.
    for (int i = 0; i < shown; ++i) {
        GameObject* icon = icons[static_cast<size_t>(i)];
        // With the default timeFly of 0.5 the burst lasts 0.15 s. The first icon leaves at 0.17
        // and lands at 0.67; the tenth leaves at 0.35 and lands at 0.85.
        const float at = burst + 0.02f * static_cast<float>(i + 1);
        seq.Insert(at, MoveTo(icon, Flat(posTo), timeFly).SetEase(Engine::Ease::InQuart));
        seq.InsertCallback(at + timeFly, [icon, self] {
            if (Engine::Object::IsAlive(self)) icon->SetActive(false);
        });
    }
    // This time equals the first icon's landing, 0.67 s with the defaults, so with ten icons
    // onFinish runs while the others are still on their way.
    seq.InsertCallback(burst + timeFly + 0.02f, [self, onFinish = std::move(onFinish)] {
        if (Engine::Object::IsAlive(self) && onFinish) onFinish();
    });
}

// ---- EffectCoinGroup ----

void EffectCoinGroup::LocateGroup() {
    Pool::Set(this);
}

const std::string& EffectCoinGroup::TweenId() {
    if (m_TweenID.empty()) m_TweenID = "EffectCoin" + std::to_string(GetInstanceID());
    return m_TweenID;
}

void EffectCoinGroup::OnDestroy() {
    if (!m_TweenID.empty()) Engine::DOTween::Kill(m_TweenID);
}

void EffectCoinGroup::ShowEffect(int addNumber, int coinNumber, const GameObject* from,
                                 const GameObject* to, std::function<void()> onFinish) {
    Engine::DOTween::Kill(TweenId());
    // A null argument falls back to the default point; if that is null too, UIWorldPosition gives
    // the canvas origin.
    const Vector2 start = Flat(UIWorldPosition(from ? from : coinMoveFromT));
    const Vector2 end = Flat(UIWorldPosition(to ? to : coinMoveToT));
    Engine::Transform* into = coinParent ? coinParent : transform();
    into->SetAsLastSibling();
    if (coinPrefab.build)
        while (static_cast<int>(m_ListCoin.size()) < coinNumber) {
            GameObject* coin = Engine::Instantiate(coinPrefab, into);
            coin->transform()->SetLocalScale(Vector3::one());
            m_ListCoin.push_back(coin);
        }
    for (GameObject* coin : m_ListCoin) {
        PlaceAt(coin, start);
        coin->SetActive(false);
    }
    // Coins left over from a larger earlier effect stay in the list but remain off; without a
    // template the count may be 0.
    const int shown = std::min<int>(coinNumber, static_cast<int>(m_ListCoin.size()));
    const float radius = spawnRadius * CanvasUnitsPerWorldUnit();
    const float burst = timeFly * 0.3f;
    const int self = GetInstanceID();
    Engine::Sequence seq = Engine::DOTween::Sequence();
    seq.SetId(TweenId()).SetTarget(gameObject());
    for (int i = 0; i < shown; ++i) {
        GameObject* coin = m_ListCoin[static_cast<size_t>(i)];
        coin->SetActive(true);
        seq.Insert(
            0.0f,
            MoveTo(coin, start + InUnitDisc() * radius, burst).SetEase(Engine::Ease::InQuart));
    }
    // Starts at the first landing time, so the closing callback has a valid moment even when no
    // coin flies. Ten coins push it from 0.67 to 0.85 s with the defaults.
    float last = burst + timeFly + 0.02f;
    for (int i = 0; i < shown; ++i) {
        GameObject* coin = m_ListCoin[static_cast<size_t>(i)];
        const float at = burst + 0.02f * static_cast<float>(i + 1);
        seq.Insert(at, MoveTo(coin, end, timeFly).SetEase(Engine::Ease::InQuart));
        seq.InsertCallback(at + timeFly, [coin, self] {
            if (Engine::Object::IsAlive(self)) coin->SetActive(false);
        });
        last = std::max(last, at + timeFly);
    }
    // The lambda reads a member through `this`, so the liveness test on the captured id has to
    // come first.
    seq.InsertCallback(burst + timeFly + 0.02f, [this, self, addNumber] {
        if (Engine::Object::IsAlive(self) && actionAddGold) actionAddGold(addNumber);
    });
    // `last` is never earlier than the time of the callback above, so the save is not scheduled
    // ahead of the credit.
    seq.InsertCallback(last, [self, onFinish = std::move(onFinish)] {
        if (!Engine::Object::IsAlive(self)) return;
        EventController::RaiseEvent(EventList::SAVE_DATA);
        if (onFinish) onFinish();
    });
}

}  // namespace Tavo
