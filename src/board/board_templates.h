#pragma once
// Hands the board's templates (the grid node and the three container templates) to
// the configuration records that name them. Templates are code, so the
// configuration loaded from JSON holds only pointers to them; call this once after
// the configuration is loaded. Board code falls back to the same templates when a
// configuration leaves a pointer empty.

namespace Tavo {
class GameConfig;
}

namespace Tavo::Features::GamePlay {

void RegisterBoardTemplates(Tavo::GameConfig& config);

}  // namespace Tavo::Features::GamePlay
