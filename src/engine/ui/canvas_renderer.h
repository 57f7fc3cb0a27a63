#pragma once
// CanvasRenderer: draws the graphics of one UI element. The canvas gives every
// element that has graphics one of these, ordered as the tree is (later siblings on
// top), so each element keeps its own drawing and look key: a frame draws again
// only the elements whose look changed, and where something below changed (the
// board under the screen), only the elements that overlap it.

#include "engine/renderer.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

class Canvas;

class CanvasRenderer : public Renderer {
public:
    // Contract: draws the element's enabled graphics when `context` is its canvas's
    // camera and the canvas is on.
    void Render(RenderContext& context) override;
    // Contract: the canvas's state and size, the element's rectangle, scale and alpha,
    // and every graphic's look.
    uint64_t LookKey() const override;

private:
    friend class Canvas;
    struct Placement {
        const Canvas* canvas = nullptr;  // the nearest canvas above (null: none)
        float alpha = 1.0f;              // product of the CanvasGroup alphas on the way
        Rect rect;                       // canvas rectangle
        Vector2 scale{1.0f, 1.0f};       // accumulated scale
    };
    // Where the element is now: what its canvas worked out in its last pass over the
    // tree when that pass is the latest, otherwise found by walking up the tree.
    Placement Place() const;

    // Set by the canvas's pass.
    Placement m_Placed;
    int m_CanvasId = 0;
    uint64_t m_PlacedPass = 0;
};

}  // namespace Engine::UI
