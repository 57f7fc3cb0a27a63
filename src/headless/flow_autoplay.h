#pragma once
// FlowAutoplay: the computer plays the game as a player would: it drops each held
// container where the level bot would, and on the win and lose screens it taps
// Next (never the doubling ad) or Retry, and on the home screen Play, through the UI
// (a real pointer press routed by the canvas); a test ad in front is watched to its
// end and closed (in a window nothing else closes it); a consent panel it accepts.

#include "engine/component.h"

namespace Engine::UI {
class Button;
}

namespace Tavo::Headless {

class FlowAutoplay : public Engine::Behaviour {
public:
    // Seconds of game time between a container arriving and its drop.
    static constexpr float kDropDelay = 0.35f;
    // Seconds a result or home screen stays before its button is tapped.
    static constexpr float kResultDelay = 1.0f;

    int levelsWon = 0;
    int levelsLost = 0;

    // Contract: every frame; plays one step.
    void Update() override;
    // Taps `button` at its centre through the engine's pointer input.
    static void TapButton(Engine::UI::Button* button);

private:
    void DropStep();
    float m_NextDropAt = 0.0f;
    float m_ResultSince = -1.0f;
    float m_ConsentSince = -1.0f;
};

// Adds the autoplay to the active scene.
void AddFlowAutoplay();

}  // namespace Tavo::Headless
