/*
 * Lays out a tree of UI elements for drawing and routes pointer presses to them, in a canvas space
 * centred on the screen and scaled from a reference resolution. A press is first claimed by the
 * input interceptor, which remembers the handler under it; Update then delivers the down, drag and
 * up calls to that handler. LateUpdate flattens the tree into a list, rebuilt only when its
 * make-up changes, and places the elements in one pass over it. Drawing order and hit testing both
 * follow tree order, so the element drawn last is the one that gets the press.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "engine/transform.h"
#include "engine/ui/canvas_renderer.h"

namespace Engine::UI {
namespace {
// The canvases that are awake: Awake adds each one and OnDestroy takes it out again.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> all;
    return all;
}
// Screen pixels per canvas unit. The width and height ratios are blended by powers: with ratios 2
// and 1, a match of 0 gives 2, a match of 1 gives 1, and 0.5 gives about 1.41. The lower limits of
// 1 keep a zero-sized screen or reference from producing a zero factor or a division by zero.
float ScaleFactor(const Canvas& c) {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    float sw = w / std::max(1.0f, c.referenceResolution.x);
    float sh = h / std::max(1.0f, c.referenceResolution.y);
    float m = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(sw, 1.0f - m) * std::pow(sh, m);
}
// Picks the first handler in component order that is enabled and wants the pointer; one that
// declines lets a later component on the same object take it.
IPointerHandler* HandlerOn(const GameObject* object) {
    for (auto& c : object->components())
        if (auto* h = dynamic_cast<IPointerHandler*>(c.get()))
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); !b || b->enabled())
                if (h->WantsPointer()) return h;
    return nullptr;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() {
    return Live();
}

Vector2 Canvas::canvasSize() const {
    float s = ScaleFactor(*this);
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

// Moves the origin to the middle of the screen, then scales. On a screen 1920 wide with a factor
// of 2, x = 1160 becomes (1160 - 960) / 2 = 100. CanvasToScreen is the exact reverse.
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    float s = ScaleFactor(*this);
    return {(screen.x - Screen::width() * 0.5f) / s, (screen.y - Screen::height() * 0.5f) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    float s = ScaleFactor(*this);
    return {canvas.x * s + Screen::width() * 0.5f, canvas.y * s + Screen::height() * 0.5f};
}

Rect Canvas::SafeAreaRect() const {
    ScreenRect area = Screen::safeArea();
    // With no usable safe area, the whole canvas counts as safe.
    if (area.width <= 0 || area.height <= 0) {
        Vector2 half = canvasSize() * 0.5f;
        return {half * -1.0f, half};
    }
    return {ScreenToCanvas({area.x, area.y}),
            ScreenToCanvas({area.x + area.width, area.y + area.height})};
}

void Canvas::Awake() {
    Live().push_back(this);
    SetLayer(kUILayer);
    // The camera's object is a child of the canvas, which is why the tree walks in this file have
    // to pass over it.
    GameObject* camObject = GameObject::Create("UICamera", transform());
    camObject->transform()->SetLocalPosition({0, 0, -10});
    m_Camera = camObject->AddComponent<Camera>();
    m_Camera->SetCullingMask(1u << kUILayer);
    // What was drawn before the UI must stay visible beneath it.
    m_Camera->SetClearsBackground(false);
    m_Camera->SetMainCamera(false);
    m_Camera->SetDepth(cameraDepth);
    m_Camera->SetOrthographicSize(canvasSize().y * 0.5f);
    // The interceptor captures this canvas by pointer, so OnDestroy has to remove it.
    m_Interceptor = Input::AddInterceptor(
        [this](const PointerEvent& e) { return Intercept(e.screenPosition); });
}

void Canvas::OnDestroy() {
    auto& all = Live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (m_Interceptor) Input::RemoveInterceptor(m_Interceptor);
    m_Interceptor = 0;
}

// Visits the tree depth first and lets every later hit overwrite the earlier one, so the last
// graphic in tree order wins. `interactable` is handed down and can only turn from true to false:
// a group cannot switch its children back on under a disabled ancestor.
void Canvas::Walk(const GameObject* object, bool interactable, Vector2 point, Hit* hit) const {
    if (!object->activeInHierarchy()) return;
    if (const CanvasGroup* g = object->GetComponent<CanvasGroup>())
        interactable = interactable && g->interactable;
    bool placed = false;
    Rect rect;
    for (auto& c : object->components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled() || !graphic->raycastTarget) continue;
        // Several graphics on one object share its rectangle, which is worked out only when the
        // first of them needs it.
        if (!placed) {
            rect = RectTransform::CanvasRectOf(object);
            placed = true;
        }
        if (rect.Contains(point)) {
            // The hit starts from a clean slate, so a graphic without a handler, or in a disabled
            // group, still blocks the elements beneath it.
            hit->blocked = true;
            hit->handler = nullptr;
            hit->handlerObject = 0;
            if (interactable)
                for (const GameObject* o = object; o;) {
                    // The press goes to the nearest object at or above the graphic that has a
                    // willing handler, so a label inside a button presses the button. The search
                    // ends at the first object that holds a canvas, after trying that object too.
                    if (IPointerHandler* h = HandlerOn(o)) {
                        hit->handler = h;
                        hit->handlerObject = o->GetInstanceID();
                        break;
                    }
                    if (o->GetComponent<Canvas>()) break;
                    Transform* p = o->transform()->parent();
                    o = p ? p->gameObject() : nullptr;
                }
        }
    }
    for (auto& child : object->children())
        if (child.get() != (m_Camera ? m_Camera->gameObject() : nullptr))
            Walk(child.get(), interactable, point, hit);
}

// Asks what lies under a point without touching the state of the current press.
IPointerHandler* Canvas::HitTest(Vector2 canvasPoint, bool* blocked) const {
    Hit hit;
    if (isActiveAndEnabled()) Walk(gameObject(), true, canvasPoint, &hit);
    if (blocked) *blocked = hit.blocked;
    return hit.handler;
}

bool Canvas::Intercept(Vector2 screen) {
    if (!isActiveAndEnabled()) return false;
    Hit hit;
    Walk(gameObject(), true, ScreenToCanvas(screen), &hit);
    // A press that meets no graphic is left for others. One that does is claimed even when no
    // handler was found; Update then has nobody to call and skips its events.
    if (!hit.blocked) return false;
    m_Pressed = hit.handler;
    m_PressedObject = hit.handlerObject;
    // The handler is only remembered here; the press counts as begun once Update delivers the down
    // call.
    m_Pressing = false;
    return true;
}

void Canvas::Update() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (!e.consumed) continue;
        // The handler is a bare pointer, so its object's id is checked before each use: the object
        // may have been destroyed since the last event.
        bool alive = m_Pressed && Object::IsAlive(m_PressedObject);
        Vector2 p = ScreenToCanvas(e.screenPosition);
        if (e.phase == PointerPhase::Down) {
            if (!alive) continue;
            m_Pressing = true;
            m_PressPoint = p;
            m_Pressed->OnUIPointerDown(p);
        } else if (m_Pressing && alive) {
            if (e.phase == PointerPhase::Drag) {
                float s = ScaleFactor(*this);
                // Event deltas are in screen pixels, while handlers work in canvas units.
                Vector2 delta = e.delta * (1.0f / s);
                // A small movement on an element that takes no drags stays a press; past the
                // threshold, the press is offered to a scrolling ancestor.
                if (!m_Pressed->TakesDrags() && (p - m_PressPoint).magnitude() > kDragThreshold)
                    TransferToScroll(p, p - m_PressPoint);
                else
                    m_Pressed->OnUIDrag(p, delta);
            } else {
                // The press is closed before the handler is told, so code run by a click finds no
                // press in progress. It counts as inside only if the hit test at the release point
                // gives the same handler.
                m_Pressing = false;
                IPointerHandler* h = m_Pressed;
                m_Pressed = nullptr;
                // A cancelled press (focus lost) ends without a click.
                h->OnUIPointerUp(p, e.phase == PointerPhase::Up && HitTest(p) == h);
            }
        }
    }
}

// Looks upward from the pressed object's parent for the nearest handler that takes drags and wants
// the pointer. If there is none, the press stays where it is and can still end as a click.
void Canvas::TransferToScroll(Vector2 point, Vector2 delta) {
    auto* object = dynamic_cast<GameObject*>(Object::FindByInstanceID(m_PressedObject));
    if (!object) return;
    for (Transform* t = object->transform()->parent(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (!h || !h->TakesDrags() || !h->WantsPointer()) continue;
            // The element's press ends without a click; the scroll starts where it began.
            m_Pressed->OnUIPointerUp(point, false);
            m_Pressed = h;
            m_PressedObject = t->gameObject()->GetInstanceID();
            // The new handler gets its down call at the original press point and then the whole
            // distance moved so far as one drag, so its content catches up with the pointer.
            h->OnUIPointerDown(m_PressPoint);
            h->OnUIDrag(point, delta);
            return;
        }
        if (t->gameObject()->GetComponent<Canvas>()) return;
    }
}

// Tweens have already stepped by LateUpdate, so the placements use this frame's positions and
// scales.
void Canvas::LateUpdate() {
    SyncRenderers();
    FollowView();
}

void Canvas::SyncRenderers() {
    // Each placed renderer is stamped with this number; an older stamp means the latest placement
    // skipped it, as happens below an inactive element.
    ++m_Pass;
    // The tree's make-up (objects and their components, in order) rarely changes:
    // it is collected again only when it did. Its signature is only worked out again
    // after something below the canvas was added, removed or reordered.
    const uint64_t structure = gameObject()->structureVersion();
    // The entries hold bare pointers into the tree, so they may be reused only while its structure
    // is unchanged. Placement still runs each time, since moving, scaling, fading or hiding an
    // element does not alter the structure.
    if (structure == m_SignedStructure && m_Camera == m_SignedCamera && !m_Entries.empty()) {
        PlaceOrDefer();
        return;
    }
    m_SignedStructure = structure;
    m_SignedCamera = m_Camera;
    uint64_t signature = TreeSignature();
    if (signature != m_TreeSignature || m_Entries.empty()) {
        m_TreeSignature = signature;
        m_Entries.clear();
        // Elements draw in tree order after anything sorted at the canvas's own order.
        int order = sortingOrder() + 1;
        for (auto& child : gameObject()->children())
            if (child.get() != (m_Camera ? m_Camera->gameObject() : nullptr))
                CollectTree(child.get(), -1, order);
    }
    PlaceOrDefer();
}

// Hashes ids together with the component and child counts. The counts record the nesting: without
// them, B as a child of A and B as the sibling after A would add the same ids in the same order.
uint64_t Canvas::TreeSignature() const {
    LookHash hash;
    struct Walker {
        const GameObject* camera;
        LookHash& hash;
        void Visit(const GameObject* o) {
            hash.Add(o->GetInstanceID()).Add(static_cast<int>(o->components().size()));
            for (auto& c : o->components())
                hash.Add(c->GetInstanceID());
            hash.Add(static_cast<int>(o->children().size()));
            for (auto& child : o->children())
                if (child.get() != camera) Visit(child.get());
        }
    };
    Walker{m_Camera ? m_Camera->gameObject() : nullptr, hash}.Visit(gameObject());
    return hash.value();
}

// Appends the object and then its subtree, so a parent always comes before its children and each
// subtree is one unbroken run. If A has children B and C and is followed by D, the indices are 0
// to 3, A's `end` is 3 and B's is 2. `order` is shared by the whole walk, so each drawn element
// gets the next sorting number.
void Canvas::CollectTree(GameObject* object, int parent, int& order) {
    if (object->GetComponent<Canvas>()) return;  // a nested canvas keeps its own
    Entry e{object, parent, nullptr, nullptr, nullptr};
    bool hasGraphic = false;
    for (auto& c : object->components()) {
        Component* comp = c.get();
        if (auto* rt = dynamic_cast<RectTransform*>(comp))
            e.rect = rt;
        else if (auto* g = dynamic_cast<CanvasGroup*>(comp))
            e.group = g;
        else if (auto* r = dynamic_cast<CanvasRenderer*>(comp))
            e.renderer = r;
        else if (dynamic_cast<Graphic*>(comp))
            hasGraphic = true;
    }
    // Added only after the loop, because adding a component while going through the list would
    // disturb the iteration.
    if (hasGraphic && !e.renderer) e.renderer = object->AddComponent<CanvasRenderer>();
    if (e.renderer) {
        if (!hasGraphic)
            e.renderer = nullptr;  // its graphics went: it draws nothing
        else {
            e.renderer->SetLayer(kUILayer);
            e.renderer->SetSortingOrder(order++);
        }
    }
    // An index rather than a reference, since the recursive calls grow the vector and may move its
    // elements.
    const int index = static_cast<int>(m_Entries.size());
    m_Entries.push_back(e);
    for (auto& child : object->children())
        CollectTree(child.get(), index, order);
    m_Entries[static_cast<size_t>(index)].end = m_Entries.size();
}

void Canvas::PlaceOrDefer() {
    // Only drawing reads the placements: while the back end draws nothing (headless
    // runs) the elements are placed when something first asks (a screenshot).
    if (Rendering::backend().Draws())
        PlaceTree();
    else
        m_PlacementPending = true;
}

void Canvas::EnsurePlaced() {
    // Does nothing unless an earlier pass put the placement off.
    if (m_PlacementPending) PlaceTree();
}

void Canvas::PlaceTree() {
    m_PlacementPending = false;
    // One pass down the tree: each element's rectangle from its parent's, as
    // RectTransform::CanvasRectOf works it out one element at a time.
    Vector2 half = canvasSize() * 0.5f;
    const CanvasGroup* own = gameObject()->GetComponent<CanvasGroup>();
    // The top-level elements measure from here: a rectangle centred on the origin at scale 1. The
    // canvas's own group fades everything below it.
    const Placed root{{half * -1.0f, half}, {0, 0}, {1, 1}, own ? own->alpha : 1.0f, true};
    m_Placed.resize(m_Entries.size());
    const int canvasId = GetInstanceID();
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        // The parent's result is ready because parents come first in the list, and the reference
        // stays valid because the vector was sized before the loop.
        const Placed& up = e.parent < 0 ? root : m_Placed[static_cast<size_t>(e.parent)];
        Placed& me = m_Placed[i];
        me.active = up.active && e.object->activeSelf();
        if (!me.active) {
            // Nothing below an inactive element is placed either (most of the tree
            // is screens that are not shown): skip its subtree.
            i = e.end - 1;
            // The loop's own increment then lands on `end`, the first entry after the subtree.
            continue;
        }
        // The pivot is a point in the parent's local space, while the element's own rectangle is
        // measured from that pivot. Without a RectTransform the element fills its parent around
        // the centre: a parent from (0, 0) to (100, 50) gives a pivot of (50, 25) and a rectangle
        // from (-50, -25) to (50, 25).
        Vector2 pivot = e.rect ? e.rect->PivotInParent(up.local) : up.local.center();
        me.local = e.rect
                       ? e.rect->LocalRectIn(up.local)
                       : Rect{up.local.min - up.local.center(), up.local.max - up.local.center()};
        Vector3 s3 = e.object->transform()->localScale();
        // For a parent at origin 10 with scale 2, a pivot of 30 puts this element at 70. With its
        // own scale at 1, a local span of -20 to 20 then covers 30 to 110 on the canvas.
        me.origin = up.origin + Vector2{up.scale.x * pivot.x, up.scale.y * pivot.y};
        me.scale = {up.scale.x * s3.x, up.scale.y * s3.y};
        me.alpha = up.alpha * (e.group ? e.group->alpha : 1.0f);
        if (!e.renderer) continue;
        Vector2 a{me.origin.x + me.scale.x * me.local.min.x,
                  me.origin.y + me.scale.y * me.local.min.y};
        Vector2 b{me.origin.x + me.scale.x * me.local.max.x,
                  me.origin.y + me.scale.y * me.local.max.y};
        CanvasRenderer::Placement& p = e.renderer->m_Placed;
        p.canvas = this;
        p.alpha = me.alpha;
        // A negative scale swaps the corners, so they are sorted to keep min below max; the sign
        // survives in the scale.
        p.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                  {std::max(a.x, b.x), std::max(a.y, b.y)}};
        p.scale = me.scale;
        e.renderer->m_CanvasId = canvasId;
        e.renderer->m_PlacedPass = m_Pass;
    }
}

void Canvas::FollowView() {
    if (!m_Camera) return;
    // The camera follows the view: one canvas unit per reference pixel. Canvas space
    // is world space at the origin, seen only by this camera.
    m_Camera->SetOrthographicSize(canvasSize().y * 0.5f);
    // Set in world space each time, because the camera is a child of the canvas and would
    // otherwise move along with it.
    m_Camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
}

void Canvas::Render(RenderContext& context) {
    // Other cameras' passes are ignored. For its own, the view is fitted again to the screen size
    // at drawing time.
    if (!m_Camera || &context.camera() != m_Camera) return;
    FollowView();
}

void SafeArea::Update() {
    Apply();
}

void SafeArea::Apply() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Canvas* canvas = nullptr;
    // Takes the nearest canvas, starting with this object itself.
    for (Transform* t = transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<Canvas>();
    if (!rt || !canvas) return;
    Vector2 size = canvas->canvasSize();
    Rect safe = canvas->SafeAreaRect();
    Vector2 half = size * 0.5f;
    // Canvas coordinates run from minus half to plus half of the size, anchors from 0 to 1. On a
    // canvas 1000 wide, a safe edge at -450 becomes (-450 + 500) / 1000 = 0.05.
    rt->anchorMin = {(safe.min.x + half.x) / size.x, (safe.min.y + half.y) / size.y};
    rt->anchorMax = {(safe.max.x + half.x) / size.x, (safe.max.y + half.y) / size.y};
    // With no offset and no extra size, the anchors alone decide the rectangle.
    rt->anchoredPosition = {};
    rt->sizeDelta = {};
}

}  // namespace Engine::UI
