#pragma once
// CoinWallet: the one way game code changes the coin balance. Every change asks for
// a save ("SAVE_DATA", written at the end of the frame), because coins the player
// earned or paid for must survive the app being killed right after.

namespace Tavo::CoinWallet {

// Adds `number` coins (nothing for 0 or less). With updateUI the counters refresh at
// once; an animation that counts up passes false and refreshes at its end.
void Credit(int number, bool updateUI);
// Pays `number` coins when the balance covers it; false, and nothing changes, when
// it does not or when `number` is negative. The balance never goes below 0.
bool TrySpend(int number);
// The coin balance now.
int Balance();

}  // namespace Tavo::CoinWallet
