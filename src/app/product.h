#pragma once
// Who the game is to the platform: its name, its id and its data folder. The engine
// knows no product; main() says this one before anything reads the data folder.

namespace Tavo::App {

// "Wobble Drop", "com.tavo.wobbledrop", data under <data home>/wobbledrop.
void ApplyProduct();

}  // namespace Tavo::App
