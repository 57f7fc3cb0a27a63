#pragma once
// Scrolling.
//   ScrollRect         drags its content inside its own rectangle (the viewport):
//                      inertia after release, elastic ends that spring back; a press
//                      that starts on a button inside and then drags becomes a scroll
//   RecycledListView   a vertical list on a ScrollRect's content that keeps cells only
//                      for the visible rows; a delegate gives count, sizes and contents

#include <map>
#include <vector>

#include "engine/ui/graphic.h"

namespace Engine::UI {

class ScrollRect : public Behaviour, public IPointerHandler {
public:
    RectTransform* content = nullptr;  // anchored at the viewport's top (pivot top)
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float elasticity = 0.1f;          // seconds to spring back from an overscroll
    Vector2 velocity;

    // Scroll offset (content's anchored position) and its allowed range.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    Vector2 MaxPosition() const;
    bool isDragging() const { return m_Dragging; }

    bool WantsPointer() const override { return isActiveAndEnabled(); }
    bool TakesDrags() const override { return true; }
    void OnUIPointerDown(Vector2 canvasPoint) override;
    void OnUIDrag(Vector2 canvasPoint, Vector2 canvasDelta) override;
    void OnUIPointerUp(Vector2 canvasPoint, bool inside) override;

    // Contract: every frame; inertia and the elastic spring.
    void LateUpdate() override;
    // One step of the motion (LateUpdate calls it with the unscaled frame time).
    void Advance(float dt);

private:
    Vector2 Overshoot(Vector2 p) const;
    bool m_Dragging = false;
    Vector2 m_SpringVelocity;
};

class IListViewDelegate {
public:
    virtual ~IListViewDelegate() = default;
    // Contract: number of rows.
    virtual int GetCount() = 0;
    // Contract: height of row `index` in canvas units.
    virtual float GetCellSize(int index) = 0;
    // Contract: makes a new, empty cell under `parent` (reused for many rows).
    virtual GameObject* CreateCell(Transform* parent) = 0;
    // Contract: fills `cell` for row `index` (called whenever a cell shows a row).
    virtual void FillCell(GameObject* cell, int index) = 0;
};

class RecycledListView : public Behaviour {
public:
    ScrollRect* scrollRect = nullptr;
    IListViewDelegate* listDelegate = nullptr;
    float spacing = 0.0f;
    // Empty space above the first row and below the last one.
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;

    // Re-reads count and sizes and refills every visible cell.
    void Reload();
    // Scrolls so that row `index` is at the top (clamped to the range).
    void ScrollTo(int index);
    // Top of row `index` from the content's top.
    float OffsetOf(int index) const;
    int visibleCellCount() const { return static_cast<int>(m_Visible.size()); }
    int createdCellCount() const { return m_Created; }
    // The cell showing row `index`, or null when it is not visible.
    GameObject* CellFor(int index) const;

    void LateUpdate() override { Refresh(); }
    void Refresh();

private:
    std::vector<float> m_Offsets;  // count + 1 entries
    std::map<int, GameObject*> m_Visible;
    std::vector<GameObject*> m_Free;
    int m_Created = 0;
    bool m_Loaded = false;
};

}  // namespace Engine::UI
