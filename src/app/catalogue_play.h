#pragma once
// A stand-in for the game flow while the game controller and its screens are not
// there: plays the catalogue's levels in order in the window. A win moves the
// player's record to the next level and saves it; a loss plays the level again.
// It drives the game scene's own level controller (the scene builds the board, the
// camera and the touch area) and shows the level, moves and goals as text above the
// board.

#include "engine/component.h"
#include "engine/input.h"
#include "engine/renderer.h"

namespace Tavo::Features::GamePlay {
class NormalLevelController;
}  // namespace Tavo::Features::GamePlay

namespace Tavo::App {

class CataloguePlay : public Engine::Behaviour {
public:
    // Seconds the result stays on screen before the next level starts.
    static constexpr float kResultSeconds = 1.5f;
    // With autoplay, seconds of game time between a container arriving and its drop.
    static constexpr float kAutoplayDelay = 0.35f;

    // The computer plays: each container goes where the level bot would drop it.
    bool autoplay = false;

    // Contract: once the scene's controllers are awake; builds and loads the level.
    void Start() override;
    // Contract: every frame; watches for the outcome and refreshes the texts.
    void Update() override;
    // Contract: when the application quits; a win not yet recorded is recorded and saved.
    void OnApplicationQuit() override;

    int levelNumber() const { return m_Level; }

private:
    void LoadCurrentLevel();
    void RefreshTexts();
    void AutoplayStep();
    // Notes a decided level once; a win moves the record on and asks for a save (true).
    bool WatchOutcome();
    // The board came to rest with a container in the hidden top row (the level
    // controller's out-of-space loss, which leaves its state as it was).
    bool IsOutOfSpace() const;

    Features::GamePlay::NormalLevelController* m_Controller = nullptr;
    Engine::TextRenderer* m_Title = nullptr;
    Engine::TextRenderer* m_Goals = nullptr;
    Engine::TextRenderer* m_Banner = nullptr;
    int m_Level = 1;
    bool m_Decided = false;
    bool m_Won = false;
    float m_DecidedAt = 0.0f;
    float m_NextDropAt = 0.0f;
};

// Adds the play loop to the active scene (runs that draw, or that autoplay).
void AddCataloguePlay(bool autoplay = false);

}  // namespace Tavo::App
