/*
 * Turns anchors, pivots and sizes into rectangles by walking up the parent chain, keeping no
 * results between calls. The walk ends at an object with a Canvas, whose rectangle is centred on
 * the origin, or above the root with an empty one. Each rectangle is in its object's own unscaled
 * space with the pivot at the origin; scale enters only when a point is carried up to the canvas.
 * The member queries pass their own object to the static ones.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"

namespace Engine::UI {
namespace {
const GameObject* ParentObject(const GameObject* object) {
    Transform* parent = object->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
Vector2 OwnScale(const GameObject* object) {
    Vector3 s = object->transform()->localScale();
    return {s.x, s.y};
}
}  // namespace

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

// With left 10 and right 30 in a parent 200 wide, the size delta is -40 and the offset -10: width
// 160, from 10 to 170.
void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
}

// The reference point lies between the anchors at the pivot's fraction; when the anchors coincide
// the pivot doesn't move it.
Vector2 RectTransform::PivotInParent(Rect p) const {
    Vector2 ps = p.size();
    Vector2 aMin{p.min.x + anchorMin.x * ps.x, p.min.y + anchorMin.y * ps.y};
    Vector2 aMax{p.min.x + anchorMax.x * ps.x, p.min.y + anchorMax.y * ps.y};
    Vector2 span = aMax - aMin;
    return {aMin.x + span.x * pivot.x + anchoredPosition.x,
            aMin.y + span.y * pivot.y + anchoredPosition.y};
}

Rect RectTransform::LocalRectOf(const GameObject* object) {
    if (!object) return {};
    if (const Canvas* canvas = object->GetComponent<Canvas>()) {
        Vector2 half = canvas->canvasSize() * 0.5f;
        return {half * -1.0f, half};
    }
    const GameObject* parent = ParentObject(object);
    Rect p = LocalRectOf(parent);
    const RectTransform* rt = object->GetComponent<RectTransform>();
    // The origin is the parent's centre here, matching where LocalToCanvasOf places such an
    // object; change both together.
    if (!rt) return {p.min - p.center(), p.max - p.center()};
    return rt->LocalRectIn(p);
}

Rect RectTransform::LocalRectIn(Rect p) const {
    Vector2 ps = p.size();
    Vector2 span{(anchorMax.x - anchorMin.x) * ps.x, (anchorMax.y - anchorMin.y) * ps.y};
    Vector2 size = span + sizeDelta;
    return {{-pivot.x * size.x, -pivot.y * size.y},
            {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
}

// Scaling before adding the pivot position makes the object grow around its pivot. Each level also
// calls LocalRectOf on the parent, so the cost rises with the square of the depth.
Vector2 RectTransform::LocalToCanvasOf(const GameObject* object, Vector2 local) {
    if (!object || object->GetComponent<Canvas>()) return local;
    const GameObject* parent = ParentObject(object);
    Vector2 s = OwnScale(object);
    Vector2 scaled{local.x * s.x, local.y * s.y};
    const RectTransform* rt = object->GetComponent<RectTransform>();
    Vector2 pivotPos = rt ? rt->PivotInParent(LocalRectOf(parent)) : LocalRectOf(parent).center();
    return LocalToCanvasOf(parent, pivotPos + scaled);
}

Vector2 RectTransform::CanvasScaleOf(const GameObject* object) {
    if (!object || object->GetComponent<Canvas>()) return Vector2::one();
    Vector2 s = OwnScale(object);
    Vector2 up = CanvasScaleOf(ParentObject(object));
    return {s.x * up.x, s.y * up.y};
}

Rect RectTransform::CanvasRectOf(const GameObject* object) {
    Rect local = LocalRectOf(object);
    Vector2 a = LocalToCanvasOf(object, local.min);
    Vector2 b = LocalToCanvasOf(object, local.max);
    // A negative scale swaps the corners, so they are sorted again.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Rect RectTransform::LocalRect() const {
    return LocalRectOf(gameObject());
}
Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(gameObject());
}
Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
    return LocalToCanvasOf(gameObject(), local);
}
Vector2 RectTransform::CanvasScale() const {
    return CanvasScaleOf(gameObject());
}
// Dividing by the scale is enough because the forward mapping only scales and shifts. An axis
// scaled to zero gives 0.
Vector2 RectTransform::CanvasToLocal(Vector2 canvas) const {
    Vector2 origin = LocalToCanvas({0, 0});
    Vector2 s = CanvasScale();
    return {s.x != 0 ? (canvas.x - origin.x) / s.x : 0.0f,
            s.y != 0 ? (canvas.y - origin.y) / s.y : 0.0f};
}

}  // namespace Engine::UI
