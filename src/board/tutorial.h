#pragma once
// Tutorials of the board. The only one is the first-play tutorial of level 1: a drag
// hint that stays up until the player's first release, during which the level
// controller accepts the release over column 0 only. The tutorial itself stays shown
// and listening until its level is disposed.

#include <any>

#include "engine/component.h"
#include "engine/game_object.h"

namespace Tavo::Features::Tutorial {

class ITutorial {
public:
    virtual ~ITutorial() = default;
    // Shows the tutorial and marks it running.
    virtual void StartTutorial() = 0;
    // Stops it and hides everything it showed; safe to call when not running.
    virtual void Dispose() = 0;
    // True from StartTutorial until it completes or is disposed.
    virtual bool IsRunning() const = 0;
};

class BaseTutorial : public Engine::Behaviour, public ITutorial {};

class FirstPlayTutorial : public BaseTutorial {
public:
    // The drag hint drawing; may be null in bare test scenes.
    Engine::GameObject* dragToMove = nullptr;

    void StartTutorial() override;
    void Dispose() override;
    bool IsRunning() const override { return m_IsRunning; }

    // Contract: hidden (disposed, or its scene goes): stops listening.
    void OnDisable() override;
    // Contract: stops listening, so no release reaches a destroyed tutorial.
    void OnDestroy() override;

private:
    void OnDropABlock(const std::any& data);
    void Listen(bool on);

    bool m_IsRunning = false;
    bool m_Listening = false;
};

}  // namespace Tavo::Features::Tutorial
