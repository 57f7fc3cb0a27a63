#pragma once
// RectTransform: the rectangle of a UI element inside its parent's rectangle.
// Anchors (0..1 of the parent) fix the corners the element follows, the pivot is
// the point it is placed and scaled around, anchoredPosition moves the pivot from
// the anchors' reference point, sizeDelta adds to the anchored size. Scale comes
// from the object's own Transform (x and y), so transform tweens scale UI too.
// Canvas space: units of the canvas's reference resolution, origin at its centre,
// y up. An object without a RectTransform fills its parent exactly.

#include "engine/component.h"
#include "engine/math.h"

namespace Engine::UI {

struct Rect {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fixed-size element anchored at one point of its parent.
    void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size,
                     Vector2 pivotAt = {0.5f, 0.5f});
    // Fills the parent, inset by `left, bottom, right, top`.
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // This element's rectangle in its own unscaled space (origin at the pivot).
    Rect LocalRect() const;
    // The rectangle as drawn, in canvas space (every ancestor's scale applied).
    Rect CanvasRect() const;
    // A point of this element's own space, in canvas space.
    Vector2 LocalToCanvas(Vector2 local) const;
    // A canvas-space point in this element's own space (inverse of LocalToCanvas).
    Vector2 CanvasToLocal(Vector2 canvas) const;
    // Accumulated scale from this element to the canvas.
    Vector2 CanvasScale() const;

    // The rectangle (in own space) and placement of any object of a canvas tree.
    static Rect LocalRectOf(const GameObject* object);
    static Vector2 LocalToCanvasOf(const GameObject* object, Vector2 local);
    static Vector2 CanvasScaleOf(const GameObject* object);
    static Rect CanvasRectOf(const GameObject* object);

    // Pivot position in the parent's own space, for a parent of that own rectangle.
    Vector2 PivotInParent(Rect parentRect) const;
    // This element's own rectangle inside a parent of that own rectangle.
    Rect LocalRectIn(Rect parentRect) const;
};

}  // namespace Engine::UI
