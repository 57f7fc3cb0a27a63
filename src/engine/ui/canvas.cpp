#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace Engine::UI {
namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> all;
    return all;
}
float ScaleFactor(const Canvas& c) {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    float sw = w / std::max(1.0f, c.referenceResolution.x);
    float sh = h / std::max(1.0f, c.referenceResolution.y);
    float m = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(sw, 1.0f - m) * std::pow(sh, m);
}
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
    GameObject* camObject = GameObject::Create("UICamera", transform());
    camObject->transform()->SetLocalPosition({0, 0, -10});
    m_Camera = camObject->AddComponent<Camera>();
    m_Camera->SetCullingMask(1u << kUILayer);
    m_Camera->SetClearsBackground(false);
    m_Camera->SetMainCamera(false);
    m_Camera->SetDepth(cameraDepth);
    m_Camera->SetOrthographicSize(canvasSize().y * 0.5f);
    m_Interceptor = Input::AddInterceptor(
        [this](const PointerEvent& e) { return Intercept(e.screenPosition); });
}

void Canvas::OnDestroy() {
    auto& all = Live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (m_Interceptor) Input::RemoveInterceptor(m_Interceptor);
    m_Interceptor = 0;
}

void Canvas::Walk(const GameObject* object, UIDraw* draw, float alpha, bool interactable,
                  Vector2 point, Hit* hit) const {
    if (!object->activeInHierarchy()) return;
    if (const CanvasGroup* g = object->GetComponent<CanvasGroup>()) {
        alpha *= g->alpha;
        interactable = interactable && g->interactable;
    }
    bool drawn = false;
    Rect rect;
    Vector2 scale;
    for (auto& c : object->components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        if (!drawn) {
            rect = RectTransform::CanvasRectOf(object);
            scale = RectTransform::CanvasScaleOf(object);
            drawn = true;
        }
        if (draw) {
            UIDraw local{draw->context, alpha, draw->scratch};
            graphic->Draw(local, rect, scale);
        }
        if (hit && graphic->raycastTarget && rect.Contains(point)) {
            hit->blocked = true;
            hit->handler = nullptr;
            hit->handlerObject = 0;
            if (interactable)
                for (const GameObject* o = object; o;) {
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
            Walk(child.get(), draw, alpha, interactable, point, hit);
}

IPointerHandler* Canvas::HitTest(Vector2 canvasPoint, bool* blocked) const {
    Hit hit;
    if (isActiveAndEnabled()) Walk(gameObject(), nullptr, 1.0f, true, canvasPoint, &hit);
    if (blocked) *blocked = hit.blocked;
    return hit.handler;
}

bool Canvas::Intercept(Vector2 screen) {
    if (!isActiveAndEnabled()) return false;
    Hit hit;
    Walk(gameObject(), nullptr, 1.0f, true, ScreenToCanvas(screen), &hit);
    if (!hit.blocked) return false;
    m_Pressed = hit.handler;
    m_PressedObject = hit.handlerObject;
    m_Pressing = false;
    return true;
}

void Canvas::Update() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (!e.consumed) continue;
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
                Vector2 delta = e.delta * (1.0f / s);
                if (!m_Pressed->TakesDrags() && (p - m_PressPoint).magnitude() > kDragThreshold)
                    TransferToScroll(p, p - m_PressPoint);
                else
                    m_Pressed->OnUIDrag(p, delta);
            } else {
                m_Pressing = false;
                IPointerHandler* h = m_Pressed;
                m_Pressed = nullptr;
                // A cancelled press (focus lost) ends without a click.
                h->OnUIPointerUp(p, e.phase == PointerPhase::Up && HitTest(p) == h);
            }
        }
    }
}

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
            h->OnUIPointerDown(m_PressPoint);
            h->OnUIDrag(point, delta);
            return;
        }
        if (t->gameObject()->GetComponent<Canvas>()) return;
    }
}

void Canvas::AddLookOf(const GameObject* object, LookHash& hash, float alpha) const {
    if (!object->activeInHierarchy()) return;
    if (const CanvasGroup* g = object->GetComponent<CanvasGroup>()) alpha *= g->alpha;
    bool placed = false;
    for (auto& c : object->components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        if (!placed) {
            Rect r = RectTransform::CanvasRectOf(object);
            hash.Add(static_cast<const void*>(object)).Add(r.min).Add(r.max).Add(alpha);
            placed = true;
        }
        graphic->AddLook(hash);
    }
    for (auto& child : object->children())
        if (child.get() != (m_Camera ? m_Camera->gameObject() : nullptr))
            AddLookOf(child.get(), hash, alpha);
}

uint64_t Canvas::LookKey() const {
    LookHash hash;
    hash.Add(canvasSize());
    AddLookOf(gameObject(), hash, 1.0f);
    return hash.value();
}

void Canvas::Render(RenderContext& context) {
    if (!m_Camera || &context.camera() != m_Camera) return;
    // The camera follows the view: one canvas unit per reference pixel.
    m_Camera->SetOrthographicSize(canvasSize().y * 0.5f);
    // Canvas space is world space at the origin, seen only by this camera.
    m_Camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    UIDraw draw{context, 1.0f, m_Scratch};
    Walk(gameObject(), &draw, 1.0f, true, {}, nullptr);
    context.Flush();
}

void SafeArea::Update() {
    Apply();
}

void SafeArea::Apply() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Canvas* canvas = nullptr;
    for (Transform* t = transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<Canvas>();
    if (!rt || !canvas) return;
    Vector2 size = canvas->canvasSize();
    Rect safe = canvas->SafeAreaRect();
    Vector2 half = size * 0.5f;
    rt->anchorMin = {(safe.min.x + half.x) / size.x, (safe.min.y + half.y) / size.y};
    rt->anchorMax = {(safe.max.x + half.x) / size.x, (safe.max.y + half.y) / size.y};
    rt->anchoredPosition = {};
    rt->sizeDelta = {};
}

}  // namespace Engine::UI
