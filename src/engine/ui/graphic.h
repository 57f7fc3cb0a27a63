#pragma once
// The drawable and touchable parts of a canvas tree.
//   Graphic          base of everything a canvas draws (colour, raycast target)
//   CanvasGroup      alpha and interactivity for a whole subtree (screen fades)
//   IPointerHandler  what takes a press the canvas routes to it (buttons, scrolls)
//   UIDraw           what a graphic draws with: the canvas's render context

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
class RenderContext;
class LookHash;
}  // namespace Engine

namespace Engine::UI {

// A graphic's drawing pass: canvas-space rectangles and text into one context.
struct UIDraw {
    RenderContext& context;
    float alpha = 1.0f;  // product of the CanvasGroup alphas above the graphic
    Mesh& scratch;       // reused geometry buffer (cleared by each user)
};

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Presses on this graphic's rectangle stop here (and go to the nearest handler
    // above it, if any); a graphic that is not a target lets presses through.
    bool raycastTarget = false;

    // Contract: called in tree order while the graphic is visible; appends geometry
    // for `rect` (its canvas rectangle) to the draw.
    virtual void Draw(UIDraw& draw, const Rect& rect, Vector2 scale) = 0;
    // Contract: adds every value Draw reads (besides the rectangle and alpha) to
    // `hash`, so an unchanged UI is not drawn again.
    virtual void AddLook(LookHash& hash) const = 0;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;  // false: presses inside pass to nothing below the group
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    // Contract: false lets the press fall through to whatever is below.
    virtual bool WantsPointer() const = 0;
    // Contract: true for scrolling areas: a press that began on an element inside
    // and then moves past the drag threshold is handed over to this one.
    virtual bool TakesDrags() const { return false; }
    // Contract: a press began on this element (canvas-space point).
    virtual void OnUIPointerDown(Vector2 canvasPoint) = 0;
    // Contract: the press moved; only after OnUIPointerDown.
    virtual void OnUIDrag(Vector2 canvasPoint, Vector2 canvasDelta) = 0;
    // Contract: the press ended; `inside` says whether it ended over the element.
    virtual void OnUIPointerUp(Vector2 canvasPoint, bool inside) = 0;
};

}  // namespace Engine::UI
