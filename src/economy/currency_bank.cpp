/*
 * Shows a currency balance as text and plays the flight of coins into it. The stored balance is
 * not changed here: flying coins only count the text up, and the last arrival and the closing
 * refresh read the true number back. Delayed steps look their bank up by instance id, because a
 * screen can close while coins are in the air. CurrencyTaker picks the bank, may move it under
 * itself for the flight, and puts it back in the closing callback.
 */
#include "economy/currency_bank.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "level_data/prefab_config.h"
#include "screens/effect_group.h"

namespace Tavo {

using Features::Common::CurrencyType;
using Features::Common::EventCallback;
using Features::Common::EventDispatcher;

namespace {
// The banks that joined OnUpdateNumber, by instance id so a gone bank is never touched.
std::vector<int>& LiveBanks() {
    static std::vector<int> banks;
    return banks;
}
}  // namespace

void CurrencyBank::Awake() {
    EventDispatcher::RegisterListener(EventList::GamePlay::UPDATE_CURRENCY,
                                      EventCallback{this, &CurrencyBank::OnUpdateCurrency});
    LiveBanks().push_back(GetInstanceID());
}

void CurrencyBank::OnEnable() {
    UpdateNumber();
}

void CurrencyBank::Start() {
    UpdateNumber();
}

void CurrencyBank::OnDestroy() {
    // The registered callback holds a raw pointer to this bank, so it has to go before the bank
    // does.
    EventDispatcher::UnregisterListener(EventList::GamePlay::UPDATE_CURRENCY,
                                        EventCallback{this, &CurrencyBank::OnUpdateCurrency});
    auto& banks = LiveBanks();
    banks.erase(std::remove(banks.begin(), banks.end(), GetInstanceID()), banks.end());
}

void CurrencyBank::UpdateNumber() {
    // For another currency the text stays as it is.
    if (currencyType != CurrencyType::Coin && currencyType != CurrencyType::Gem) return;
    auto* player = Pool::Get<PlayerSecret>();
    if (!txtNumber || !player) return;
    txtNumber->SetText(
        std::to_string(player->GetCurrencyData().GetRemainingCurrency(currencyType)));
}

void CurrencyBank::OnUpdateCurrency(const std::any&) {
    UpdateNumber();
}

Engine::GameObject* CurrencyBank::SpawnACurrencyInstance() {
    const GameConfig* config = Pool::Get<GameConfig>();
    const PrefabConfig* prefabs = config ? config->prefabConfig.get() : nullptr;
    if (!prefabs) return nullptr;
    const Engine::Prefab* prefab = currencyType == CurrencyType::Coin  ? &prefabs->prefabCoin
                                   : currencyType == CurrencyType::Gem ? &prefabs->prefabGem
                                                                       : nullptr;
    if (!prefab || !prefab->build) return nullptr;
    Engine::GameObject* coin = Engine::ObjectPool::Spawn(*prefab, transform());
    // A pooled coin can come back with the scale its last flight ended on.
    coin->transform()->SetLocalScale(Engine::Vector3::one());
    return coin;
}

namespace {
using Engine::UI::RectTransform;
// A flying coin's centre on a canvas point (coins are anchored at the bank's centre).
Engine::Vector2 CoinOffset(const Engine::GameObject* coin, Engine::Vector2 canvasPoint) {
    // With the parent's centre at (500, 900), the canvas point (520, 950) becomes the offset (20,
    // 50). A coin without a parent measures from the canvas origin.
    const Engine::Transform* p = coin->transform()->parent();
    Engine::Vector2 origin =
        p ? RectTransform::CanvasRectOf(p->gameObject()).center() : Engine::Vector2{};
    return canvasPoint - origin;
}
// Gives the coin centre anchors, on which the subtraction in CoinOffset relies; a template without
// a RectTransform gets one here.
RectTransform* CoinRect(Engine::GameObject* coin) {
    auto* rt = coin->GetComponent<RectTransform>();
    if (!rt) rt = coin->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    return rt;
}
Engine::Tween MoveCoin(RectTransform* rt, Engine::Vector2 to, float seconds) {
    return Engine::DOTween::To<Engine::Vector2>(
               [rt] { return rt->anchoredPosition; },
               [rt](Engine::Vector2 v) { rt->anchoredPosition = v; }, to, seconds)
        .SetTarget(rt);
}
}  // namespace

float CurrencyBank::CreateCollectAnimation(Engine::Vector3 startPosition, int number,
                                           std::function<void()> callback) {
    // A negative number flies no coins, but the delayed refresh and callback below still run.
    const int count = std::clamp(number, 0, 20);
    std::vector<Engine::GameObject*> coins;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* coin = SpawnACurrencyInstance();
        // A failed spawn is skipped, so fewer coins than count may fly; the shares then add up to
        // less, which the last arrival corrects.
        if (!coin) continue;
        coin->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        CoinRect(coin)->anchoredPosition = CoinOffset(coin, {startPosition.x, startPosition.y});
        coins.push_back(coin);
    }
    // Each arriving coin's share of the number, truncated (25 coins over 20: 1 each).
    const int delta =
        count > 0 ? static_cast<int>(static_cast<float>(number) / static_cast<float>(count)) : 0;
    // The callbacks keep this id instead of the bank's pointer, which could dangle by the time
    // they run.
    const int id = GetInstanceID();
    const float unit = CanvasUnitsPerWorldUnit();
    // Without an icon the coins return to where they started.
    const Engine::Vector2 icon =
        imgIcon ? Engine::Vector2{UIWorldPosition(imgIcon).x, UIWorldPosition(imgIcon).y}
                : Engine::Vector2{startPosition.x, startPosition.y};
    const Engine::Vector3 iconScale =
        imgIcon ? imgIcon->transform()->localScale() : Engine::Vector3::one();
    for (size_t i = 0; i < coins.size(); ++i) {
        Engine::GameObject* coin = coins[i];
        RectTransform* rt = CoinRect(coin);
        // Scatters each coin by up to one world unit along each axis, converted to canvas units.
        const Engine::Vector2 burst{startPosition.x + EffectRandomRange(-1.0f, 1.0f) * unit,
                                    startPosition.y + EffectRandomRange(-1.0f, 1.0f) * unit};
        // Each coin flies 0.03 s longer than the one before, so they land one by one: the first
        // after 0.5 s, the twentieth after 1.07 s.
        const float fly = 0.03f * static_cast<float>(i) + 0.5f;
        // Taken from the coins really spawned, so there is a last one even when some spawns
        // failed; it also has the longest flight.
        const bool last = i + 1 == coins.size();
        Engine::Transform* t = coin->transform();
        // Two stages: the coin bursts outwards while growing to 1.5 for half a second, then flies
        // to the icon while taking the icon's scale. Join runs a scale tween beside the move
        // appended before it.
        Engine::DOTween::Sequence()
            .SetTarget(coin)
            .Append(MoveCoin(rt, CoinOffset(coin, burst), 0.5f).SetEase(Engine::Ease::OutCubic))
            .Join(Engine::DOScale(t, 1.5f, 0.5f))
            .Append(MoveCoin(rt, CoinOffset(coin, icon), fly))
            .Join(Engine::DOScale(t, iconScale, fly))
            .AppendCallback([id, delta, last, coin] {
                if (auto* bank = dynamic_cast<CurrencyBank*>(Engine::Object::FindByInstanceID(id)))
                    bank->OnCoinArrived(delta, last);
                Engine::ObjectPool::Recycle(coin);
            });
    }
    // Falls 0.05 s after the last landing: with 20 coins that landing is at 1.57 s, this is 1.62
    // s, and the length returned below is 1.7 s.
    const float wait = 0.03f * static_cast<float>(coins.size()) + 1.02f;
    Engine::DOVirtual::DelayedCall(wait, [id, callback = std::move(callback)] {
        if (!Engine::Object::FindByInstanceID(id)) return;
        // Refreshes first, so the callback finds every counter already at the true balance.
        OnUpdateNumber();
        if (callback) callback();
    });
    return 0.03f * static_cast<float>(coins.size()) + 1.1f;
}

void CurrencyBank::OnCoinArrived(int delta, bool last) {
    // The shown number counts up only from a number it can read that is not 0.
    if (txtNumber) {
        const std::string& shown = txtNumber->text();
        int value = 0;
        // The whole text has to parse: "100" with a delta of 2 becomes "102", while "1,200" stops
        // at the comma and is left alone.
        auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
        if (error == std::errc() && end == shown.data() + shown.size() && value != 0)
            txtNumber->SetText(std::to_string(value + delta));
    }
    // Makes up for truncated shares: 45 coins over 20 flights count up only 40, and the true
    // balance supplies the rest.
    if (last) UpdateNumber();
}

void CurrencyBank::OnUpdateNumber() {
    const std::vector<int> banks = LiveBanks();  // a refresh may create or drop banks
    // An id whose bank went during the loop finds no bank and is skipped.
    for (int id : banks)
        if (auto* bank = dynamic_cast<CurrencyBank*>(Engine::Object::FindByInstanceID(id)))
            bank->UpdateNumber();
}

float CurrencyTaker::ClaimCurrency(CurrencyType type, int number, Engine::Vector3 startPosition,
                                   std::function<void()> callBack) {
    CurrencyBank* bank = type == CurrencyType::Coin  ? coinBank
                         : type == CurrencyType::Gem ? gemBank
                                                     : nullptr;
    if (!bank) return 0.0f;
    Engine::Transform* bankT = bank->transform();
    // Parent and position are noted before the move below, which changes both.
    Engine::Transform* oldParent = bankT->parent();
    const int oldIndex = bankT->GetSiblingIndex();
    // Has to happen before the animation starts, because the coins' offsets are computed from the
    // bank's place at that moment. As last sibling the bank is drawn over the panel's other
    // children.
    if (isAutoChangeParentTransform) {
        bankT->SetParent(transform());
        bankT->SetAsLastSibling();
    }
    // Copied, like the ids, so that the closing callback does not depend on this taker still
    // existing.
    const bool restore = isAutoChangeParentTransform;
    const int bankId = bank->GetInstanceID();
    const int parentId = oldParent ? oldParent->GetInstanceID() : 0;
    return bank->CreateCollectAnimation(
        startPosition, number, [bankId, parentId, oldIndex, restore, callBack] {
            auto* b = dynamic_cast<CurrencyBank*>(Engine::Object::FindByInstanceID(bankId));
            auto* p = dynamic_cast<Engine::Transform*>(Engine::Object::FindByInstanceID(parentId));
            // The bank goes back only if it and its old parent both survive. The index is set
            // after the parent, since it counts among that parent's children. The caller's
            // callback runs even when the old parent is gone.
            if (restore && b && p) {
                b->transform()->SetParent(p);
                b->transform()->SetSiblingIndex(oldIndex);
            }
            if (callBack) callBack();
        });
}

// Gem banks are left as they are; a null bank clears the coin bank, after which coin claims return
// 0.
void AssignCoinBankToTakers(Engine::Transform* root, CurrencyBank* bank) {
    if (!root) return;
    for (CurrencyTaker* taker :
         root->gameObject()->GetComponentsInChildren<CurrencyTaker>(/*includeInactive=*/true))
        taker->coinBank = bank;
}

}  // namespace Tavo
