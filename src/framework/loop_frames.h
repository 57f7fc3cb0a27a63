#pragma once
// LoopFrames: a flip-book. Every `1/fps` seconds of game time it shows the next
// image of `listFrames` on its object's sprite renderer, or on its UI image when
// the object has no sprite renderer, wrapping to the first. On a UI image each
// frame's drawing is stretched to the image's rectangle.
// An empty list, an object with neither or an fps of 0 or less does nothing.

#include <vector>

#include "engine/component.h"
#include "engine/renderer.h"
#include "engine/ui/image.h"

namespace Tavo {

class LoopFrames : public Engine::Behaviour {
public:
    float fps = 60.0f;
    std::vector<Engine::SpritePtr> listFrames;

    void Start() override;
    void Update() override;
    int currentFrame() const { return m_Index; }

private:
    void Show(int index);
    // The UI image's form of `listFrames` (built once per list).
    void BuildUIFrames();

    Engine::SpriteRenderer* m_Renderer = nullptr;
    Engine::UI::Image* m_Image = nullptr;
    std::vector<Engine::UI::SlicedSpritePtr> m_UIFrames;
    std::vector<Engine::SpritePtr> m_UIFramesOf;
    int m_Index = 0;
    double m_LastChange = 0.0;
};

}  // namespace Tavo
