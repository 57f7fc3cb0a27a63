/*
 * Changes and reads the coin balance held in the pooled player record. Both changes check their
 * input first, alter the record, then raise the save event, so a refused call asks for no save.
 * Without a player record nothing changes and the balance reads 0.
 */
#include "economy/coin_wallet.h"

#include <cstdint>

#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo::CoinWallet {

using Features::Common::CurrencyType;

namespace {
CurrencyData* Coins() {
    auto* player = Pool::Get<PlayerSecret>();
    return player ? &player->GetCurrencyData() : nullptr;
}
}  // namespace

void Credit(int number, bool updateUI) {
    CurrencyData* coins = Coins();
    if (!coins || number <= 0) return;
    // The balance is a 32-bit number in the stored record: it stops at its top.
    const int room = INT32_MAX - coins->GetRemainingCurrency(CurrencyType::Coin);
    // With 2147483600 coins held, room is 47, so a credit of 100 adds 47 instead of overflowing.
    coins->CollectCurrency(number < room ? number : room, CurrencyType::Coin, updateUI);
    EventController::RaiseEvent(EventList::SAVE_DATA);
}

bool TrySpend(int number) {
    CurrencyData* coins = Coins();
    // A negative number would pass the balance test and then add coins when subtracted, so it is
    // refused first. Zero succeeds and still asks for a save.
    if (!coins || number < 0 || !coins->IsEnoughCurrency(number, CurrencyType::Coin)) return false;
    coins->ConsumeCurrency(number, CurrencyType::Coin);
    EventController::RaiseEvent(EventList::SAVE_DATA);
    return true;
}

int Balance() {
    CurrencyData* coins = Coins();
    return coins ? coins->GetRemainingCurrency(CurrencyType::Coin) : 0;
}

}  // namespace Tavo::CoinWallet
