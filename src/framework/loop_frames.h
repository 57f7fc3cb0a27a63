#pragma once
// LoopFrames: a flip-book. Every `1/fps` seconds of game time it shows the next
// image of `listFrames` on its object's sprite renderer, wrapping to the first.
// An empty list, a missing renderer or an fps of 0 or less does nothing.
// (UI images join once the UI toolkit has an image component.)

#include <vector>

#include "engine/component.h"
#include "engine/renderer.h"

namespace Tavo {

class LoopFrames : public Engine::Behaviour {
public:
    float fps = 60.0f;
    std::vector<Engine::SpritePtr> listFrames;

    void Start() override;
    void Update() override;
    int currentFrame() const { return m_Index; }

private:
    Engine::SpriteRenderer* m_Renderer = nullptr;
    int m_Index = 0;
    double m_LastChange = 0.0;
};

}  // namespace Tavo
