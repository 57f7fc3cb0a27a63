#pragma once
// The panel's own entries (log viewer, frame time, log switch, time scale, resets,
// crash and error tests, advertising switches and counters), in the order the
// panel shows them.

namespace Tavo::Modules {

class CheatCodeView;

void AddBuiltInEntries(CheatCodeView& view);
// Wipes every stored key and quits; nothing is saved afterwards in this run.
void ResetPlayerData();
// Wipes the player record only (the A/B assignment survives) and quits.
void ResetPlayerDataWithoutChangeAb();

}  // namespace Tavo::Modules
