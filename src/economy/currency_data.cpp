/*
 * Holds the arithmetic on the stored coin and gem balances. The methods find the balance through
 * one lookup by currency type, so an unknown type reads as 0 and changes nothing. A change is made
 * before the update event is raised, because listeners read the new balance back.
 */
#include "economy/currency_data.h"

#include "framework/event_dispatcher.h"
#include "framework/event_list.h"

namespace Tavo {

using Features::Common::CurrencyType;
using Features::Common::EventDispatcher;

namespace {
std::int32_t* Balance(CurrencyData& data, CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return &data.numberCoin;
        case CurrencyType::Gem:
            return &data.numberGem;
    }
    return nullptr;
}
}  // namespace

int CurrencyData::GetRemainingCurrency(CurrencyType type) const {
    // The cast lets const and changing methods share one lookup; here the result is only read.
    const std::int32_t* balance = Balance(const_cast<CurrencyData&>(*this), type);
    return balance ? *balance : 0;
}

void CurrencyData::CollectCurrency(int number, CurrencyType type, bool updateUI) {
    // The sum is not limited here: the caller keeps it in range, as CoinWallet::Credit does.
    if (std::int32_t* balance = Balance(*this, type)) *balance += number;
    if (updateUI) EventDispatcher::RaiseEvent(EventList::GamePlay::UPDATE_CURRENCY);
}

void CurrencyData::ConsumeCurrency(int number, CurrencyType type) {
    // Callers check IsEnoughCurrency first, since this subtracts whatever it is given.
    if (std::int32_t* balance = Balance(*this, type)) *balance -= number;
    EventDispatcher::RaiseEvent(EventList::GamePlay::UPDATE_CURRENCY);
}

bool CurrencyData::IsEnoughCurrency(int number, CurrencyType type) const {
    const std::int32_t* balance = Balance(const_cast<CurrencyData&>(*this), type);
    // An unknown currency is never enough, not even for 0.
    return balance && *balance >= number;
}

}  // namespace Tavo
