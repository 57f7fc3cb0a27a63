#include "economy/currency_bank.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"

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
    EventDispatcher::UnregisterListener(EventList::GamePlay::UPDATE_CURRENCY,
                                        EventCallback{this, &CurrencyBank::OnUpdateCurrency});
    auto& banks = LiveBanks();
    banks.erase(std::remove(banks.begin(), banks.end(), GetInstanceID()), banks.end());
}

void CurrencyBank::UpdateNumber() {
    if (currencyType != CurrencyType::Coin && currencyType != CurrencyType::Gem) return;
    auto* player = Pool::Get<PlayerSecret>();
    if (!txtNumber || !player) return;
    txtNumber->SetText(
        std::to_string(player->GetCurrencyData().GetRemainingCurrency(currencyType)));
}

void CurrencyBank::OnUpdateCurrency(const std::any&) {
    UpdateNumber();
}

float CurrencyBank::CreateCollectAnimation(Engine::Vector3, int, std::function<void()> callback) {
    constexpr float kWait = 1.02f;  // the routine's wait with no coin in flight
    const int id = GetInstanceID();
    Engine::DOVirtual::DelayedCall(kWait, [id, callback = std::move(callback)] {
        if (!Engine::Object::FindByInstanceID(id)) return;
        OnUpdateNumber();
        if (callback) callback();
    });
    return 1.1f;
}

void CurrencyBank::OnUpdateNumber() {
    const std::vector<int> banks = LiveBanks();  // a refresh may create or drop banks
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
    Engine::Transform* oldParent = bankT->parent();
    const int oldIndex = bankT->GetSiblingIndex();
    if (isAutoChangeParentTransform) {
        bankT->SetParent(transform());
        bankT->SetAsLastSibling();
    }
    const bool restore = isAutoChangeParentTransform;
    const int bankId = bank->GetInstanceID();
    const int parentId = oldParent ? oldParent->GetInstanceID() : 0;
    return bank->CreateCollectAnimation(
        startPosition, number, [bankId, parentId, oldIndex, restore, callBack] {
            auto* b = dynamic_cast<CurrencyBank*>(Engine::Object::FindByInstanceID(bankId));
            auto* p = dynamic_cast<Engine::Transform*>(Engine::Object::FindByInstanceID(parentId));
            if (restore && b && p) {
                b->transform()->SetParent(p);
                b->transform()->SetSiblingIndex(oldIndex);
            }
            if (callBack) callBack();
        });
}

void AssignCoinBankToTakers(Engine::Transform* root, CurrencyBank* bank) {
    if (!root) return;
    for (CurrencyTaker* taker :
         root->gameObject()->GetComponentsInChildren<CurrencyTaker>(/*includeInactive=*/true))
        taker->coinBank = bank;
}

}  // namespace Tavo
