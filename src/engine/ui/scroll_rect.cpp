/*
 * Moves content under a viewport by drags, coasting and springs, and keeps list cells active only
 * for rows in view. Pointer events set the drag flag and the velocity; the frame step waits while
 * a drag lasts, then springs back an axis that is past its end or lets it coast. The list reads
 * the content's position each frame and moves cells between a map of shown rows and a free list.
 * Reload has to run before Refresh does anything, and again when the row count or sizes change.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace Engine::UI {
namespace {
float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
// Drags past an end move less the further they go (rubber band).
float RubberDelta(float overshoot, float delta, float viewSize) {
    if (overshoot == 0.0f || viewSize <= 0.0f) return delta;
    // In a 300 unit view, a content already 100 past its end moves at half speed: 1 + 100 / 300 *
    // 3 = 2.
    return delta / (1.0f + std::abs(overshoot) / viewSize * 3.0f);
}
}  // namespace

Vector2 ScrollRect::position() const {
    return content ? content->anchoredPosition : Vector2{};
}

void ScrollRect::SetPosition(Vector2 p) {
    if (content) content->anchoredPosition = p;
}

Vector2 ScrollRect::MaxPosition() const {
    if (!content) return {};
    Vector2 view = RectTransform::LocalRectOf(gameObject()).size();
    Vector2 size = RectTransform::LocalRectOf(content->gameObject()).size();
    // Content smaller than the view gets a range of 0 and so has nowhere to scroll.
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

// Gives the signed distance past the nearer end, 0 inside the range or on a disabled axis, so
// subtracting it from the position lands on that end. With a vertical maximum of 600, 650 gives 50
// and -20 gives -20.
Vector2 ScrollRect::Overshoot(Vector2 p) const {
    Vector2 max = MaxPosition();
    // Horizontal content moves left (negative x) as it scrolls; vertical moves up.
    float ox = horizontal ? (p.x > 0 ? p.x : (p.x < -max.x ? p.x + max.x : 0.0f)) : 0.0f;
    float oy = vertical ? (p.y < 0 ? p.y : (p.y > max.y ? p.y - max.y : 0.0f)) : 0.0f;
    return {ox, oy};
}

void ScrollRect::OnUIPointerDown(Vector2) {
    m_Dragging = true;
    velocity = {};
}

void ScrollRect::OnUIDrag(Vector2, Vector2 delta) {
    if (!m_Dragging || !content) return;
    Vector2 view = RectTransform::LocalRectOf(gameObject()).size();
    Vector2 p = position();
    Vector2 over = Overshoot(p);
    if (horizontal) p.x += RubberDelta(over.x, delta.x, view.x);
    if (vertical) p.y += RubberDelta(over.y, delta.y, view.y);
    SetPosition(p);
    // The floor keeps a zero frame time from dividing by zero.
    float dt = std::max(1e-4f, Time::unscaledDeltaTime());
    Vector2 v{horizontal ? delta.x / dt : 0.0f, vertical ? delta.y / dt : 0.0f};
    // Averaging with the previous value smooths uneven pointer steps; it uses the raw delta, not
    // the rubber-banded one.
    velocity = Vector2::LerpUnclamped(velocity, v, 0.5f);
}

void ScrollRect::OnUIPointerUp(Vector2, bool) {
    m_Dragging = false;
    // With inertia on, the velocity from the last drags stays and Advance coasts on it.
    if (!inertia) velocity = {};
}

void ScrollRect::LateUpdate() {
    Advance(Time::unscaledDeltaTime());
}

void ScrollRect::Advance(float dt) {
    if (m_Dragging || !content || dt <= 0.0f) return;
    Vector2 p = position();
    Vector2 over = Overshoot(p);
    for (int axis = 0; axis < 2; ++axis) {
        float& pos = axis == 0 ? p.x : p.y;
        float& vel = axis == 0 ? velocity.x : velocity.y;
        float& spring = axis == 0 ? m_SpringVelocity.x : m_SpringVelocity.y;
        float o = axis == 0 ? over.x : over.y;
        if (o != 0.0f) {
            // Critically damped spring back to the end it passed.
            float target = pos - o;
            // The closed-form solution stays stable for long frames. With elasticity 0.1 omega is
            // 20, so from rest 100 units past the end, a 0.016 s step leaves about 96.
            float omega = 2.0f / std::max(1e-3f, elasticity);
            float x = pos - target;
            float e = std::exp(-omega * dt);
            float t = (spring + omega * x) * dt;
            spring = (spring - omega * t) * e;
            pos = target + (x + t) * e;
            // The exponential only approaches the end, so the last half unit is snapped to stop
            // the spring.
            if (std::abs(pos - target) < 0.5f) {
                pos = target;
                spring = 0.0f;
            }
            // A throw that ran past the end loses its speed here, so it can't resume once the
            // spring is done.
            vel = 0.0f;
        } else if (inertia && vel != 0.0f) {
            // Raising the rate to the frame time makes the decay independent of frame rate: at
            // 0.135, a speed of 1000 falls to 135 after one second.
            vel *= std::pow(decelerationRate, dt);
            if (std::abs(vel) < 1.0f) vel = 0.0f;
            pos += vel * dt;
        }
    }
    SetPosition(p);
}

// Out-of-range indices are clamped, and an index equal to the row count gives the end of the last
// row.
float RecycledListView::OffsetOf(int index) const {
    if (m_Offsets.empty()) return 0.0f;
    index = std::clamp(index, 0, static_cast<int>(m_Offsets.size()) - 1);
    return m_Offsets[static_cast<size_t>(index)];
}

GameObject* RecycledListView::CellFor(int index) const {
    auto it = m_Visible.find(index);
    return it == m_Visible.end() ? nullptr : it->second;
}

void RecycledListView::Reload() {
    m_Offsets.clear();
    int count = listDelegate ? std::max(0, listDelegate->GetCount()) : 0;
    float y = paddingTop;
    m_Offsets.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        m_Offsets.push_back(y);
        y += listDelegate->GetCellSize(i) + spacing;
    }
    // The closing entry is the end of the last row, without the spacing after it. Two rows of 40
    // with top padding 10 and spacing 5 give 10, 55 and 95.
    m_Offsets.push_back(std::max(0.0f, y - (count > 0 ? spacing : 0.0f)));
    const float contentHeight = m_Offsets.back() + paddingBottom;
    if (scrollRect && scrollRect->content) {
        // Pinned to the viewport's top, the content shows its first row at position 0, and a
        // growing y scrolls down the list.
        scrollRect->content->anchorMin = {0, 1};
        scrollRect->content->anchorMax = {1, 1};
        scrollRect->content->pivot = {0.5f, 1};
        scrollRect->content->sizeDelta = {0, contentHeight};
    }
    // Releasing the shown cells makes Refresh fill them again; it skips rows that are still in the
    // map.
    for (auto& [index, cell] : m_Visible) {
        cell->SetActive(false);
        m_Free.push_back(cell);
    }
    m_Visible.clear();
    m_Loaded = true;
    Refresh();
}

void RecycledListView::ScrollTo(int index) {
    if (!scrollRect) return;
    Vector2 p = scrollRect->position();
    p.y = Clamp(OffsetOf(index), 0.0f, scrollRect->MaxPosition().y);
    scrollRect->SetPosition(p);
    // Left-over speed would carry the list away from the chosen row.
    scrollRect->velocity = {};
    Refresh();
}

void RecycledListView::Refresh() {
    if (!m_Loaded || !listDelegate || !scrollRect || !scrollRect->content) return;
    int count = static_cast<int>(m_Offsets.size()) - 1;
    float top = scrollRect->position().y;
    float view = RectTransform::LocalRectOf(scrollRect->gameObject()).size().y;
    // First row whose bottom is below the viewport's top, last whose top is above its bottom.
    int first = static_cast<int>(std::upper_bound(m_Offsets.begin(), m_Offsets.end(), top) -
                                 m_Offsets.begin()) -
                1;
    // With offsets 10, 55 and 95, a top of 60 and a view of 30 give first and last 1. A top above
    // the first row would give -1, hence the clamp.
    first = std::clamp(first, 0, std::max(0, count - 1));
    int last = static_cast<int>(std::lower_bound(m_Offsets.begin(), m_Offsets.end(), top + view) -
                                m_Offsets.begin()) -
               1;
    last = std::min(last, count - 1);
    // Rows that left the view are released before new ones are filled, so their cells can be
    // reused in the same pass.
    for (auto it = m_Visible.begin(); it != m_Visible.end();) {
        if (it->first < first || it->first > last) {
            it->second->SetActive(false);
            m_Free.push_back(it->second);
            it = m_Visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last && count > 0; ++i) {
        if (m_Visible.count(i)) continue;
        GameObject* cell;
        if (!m_Free.empty()) {
            cell = m_Free.back();
            m_Free.pop_back();
        } else {
            cell = listDelegate->CreateCell(scrollRect->content->transform());
            ++m_Created;
            if (!cell->GetComponent<RectTransform>()) cell->AddComponent<RectTransform>();
        }
        auto* rt = cell->GetComponent<RectTransform>();
        float h = listDelegate->GetCellSize(i);
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, h};
        // The offset is negated because y points up while rows run down from the content's top.
        rt->anchoredPosition = {0, -m_Offsets[static_cast<size_t>(i)]};
        cell->SetActive(true);
        listDelegate->FillCell(cell, i);
        m_Visible[i] = cell;
    }
}

}  // namespace Engine::UI
