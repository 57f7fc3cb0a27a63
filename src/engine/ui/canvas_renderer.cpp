/*
 * Draws one UI element and hashes its look so that unchanged elements can be skipped. LookKey and
 * Render both begin with Place, which reuses the stored placement while it belongs to the canvas's
 * latest pass and otherwise climbs the parents. The graphics then append to one shared scratch
 * mesh, in component order.
 */
#include "engine/ui/canvas_renderer.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

namespace {
Mesh& Scratch() {
    static Mesh mesh;  // shared: drawing happens on one thread, one element at a time
    return mesh;
}
}  // namespace

CanvasRenderer::Placement CanvasRenderer::Place() const {
    // The id is tested before the stored pointer is followed, because the canvas may have been
    // destroyed since. EnsurePlaced must come before the pass comparison, as it may refill
    // m_Placed.
    const bool canvasAlive = m_PlacedPass != 0 && Object::IsAlive(m_CanvasId) && m_Placed.canvas;
    if (canvasAlive) const_cast<Canvas*>(m_Placed.canvas)->EnsurePlaced();
    if (canvasAlive && m_Placed.canvas->placementPass() == m_PlacedPass) return m_Placed;
    Placement p;
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        // The group is read before the canvas test, so one on the canvas's own object counts too:
        // alphas 0.5 and 0.8 give 0.4.
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) p.alpha *= g->alpha;
        if (Canvas* c = o->GetComponent<Canvas>()) {
            found = c;
            p.canvas = c;
            break;
        }
    }
    // Not placed by this canvas yet: it may have left its latest pass for later.
    if (found && found != (canvasAlive ? m_Placed.canvas : nullptr)) {
        found->EnsurePlaced();
        if (m_PlacedPass != 0 && m_Placed.canvas == found && found->placementPass() == m_PlacedPass)
            return m_Placed;
    }
    p.rect = RectTransform::CanvasRectOf(gameObject());
    p.scale = RectTransform::CanvasScaleOf(gameObject());
    return p;
}

uint64_t CanvasRenderer::LookKey() const {
    Placement p = Place();
    LookHash hash;
    const bool on = p.canvas && p.canvas->isActiveAndEnabled();
    hash.Add(static_cast<int>(on));
    // While the canvas is off the key holds just this flag, so changes beneath it cause no redraw.
    if (!on) return hash.value();
    const GameObject* object = gameObject();
    hash.Add(p.canvas->canvasSize()).Add(p.rect.min).Add(p.rect.max).Add(p.alpha).Add(p.scale);
    for (auto& c : object->components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) {
            hash.Add(static_cast<int>(graphic->enabled()));
            if (graphic->enabled()) graphic->AddLook(hash);
        }
    return hash.value();
}

void CanvasRenderer::Render(RenderContext& context) {
    Placement p = Place();
    if (!p.canvas || !p.canvas->isActiveAndEnabled()) return;
    // Other cameras may reach this renderer; drawing is left to the canvas's own.
    if (&context.camera() != p.canvas->uiCamera()) return;
    UIDraw draw{context, p.alpha, Scratch()};
    for (auto& c : gameObject()->components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()))
            if (graphic->enabled()) graphic->Draw(draw, p.rect, p.scale);
}

}  // namespace Engine::UI
