#pragma once
// ShowFPS: a frame-time read-out over the game ("16.7 ms (60 fps)"), switched on
// from the developer panel. It draws only while its object is active.

#include "engine/component.h"

namespace Engine {
class ImmediateGui;
}

namespace Tavo::Modules {

class ShowFPS : public Engine::Behaviour {
public:
    static inline float topOffset = 0.0f;  // fraction of the screen height kept free
    float deltaTime = 0.0f;                // smoothed unscaled frame time

    // Contract: once; hooks the read-out into the overlay drawing.
    void Awake() override;
    // Contract: every frame while active; smooths the frame time.
    void Update() override;
    // Contract: the read-out goes.
    void OnDestroy() override;
    // The read-out's text for the current smoothed frame time.
    std::string Text() const;

private:
    void Draw(Engine::ImmediateGui& gui);
    int m_Drawer = 0;
};

}  // namespace Tavo::Modules
