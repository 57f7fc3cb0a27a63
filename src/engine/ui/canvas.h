#pragma once
// Canvas: the root of a UI tree. It lays the tree out at a reference resolution
// scaled to the game view, has it drawn (in tree order: later siblings on top)
// through its own camera on the UI layer, and routes pointer presses: the top-most
// interactive element under the pointer takes the press; a press no element takes
// goes on to the board's triggers.
//   Scaler     referenceResolution, matchWidthOrHeight
//   Drawing    one CanvasRenderer per element with graphics, kept in tree order by
//              SyncRenderers (every LateUpdate); the UI camera
//   Input      HitTest, the input interceptor, press delivery in Update
//   Safe area  SafeAreaRect (canvas space), SafeArea component keeps a panel in it

#include <cstdint>
#include <vector>

#include "engine/renderer.h"
#include "engine/ui/graphic.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class CanvasRenderer;

// Renderers on this layer are drawn only by UI cameras.
inline constexpr int kUILayer = 5;

class Canvas : public Renderer {
public:
    Vector2 referenceResolution{540.0f, 1170.0f};
    // 0 keeps the reference width, 1 the reference height (blended in between).
    float matchWidthOrHeight = 1.0f;
    // Cameras with higher depth draw later; the board camera sits at 0.
    float cameraDepth = 10.0f;

    // Size of the canvas in canvas units for the current game view.
    Vector2 canvasSize() const;
    // Screen point (game-view pixels, bottom-left origin) to canvas space.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    // The device safe area in canvas space.
    Rect SafeAreaRect() const;
    Camera* uiCamera() const { return m_Camera; }

    // The element that would take a press at this canvas point (null: none), and
    // whether some raycast target covers the point at all.
    IPointerHandler* HitTest(Vector2 canvasPoint, bool* blocked = nullptr) const;

    // Canvas units a press moves before a scrolling area above it takes it over.
    static constexpr float kDragThreshold = 12.0f;

    // Every live canvas, in creation order.
    static const std::vector<Canvas*>& All();

    // Contract: makes the UI camera and hooks the input interceptor.
    void Awake() override;
    // Contract: delivers this frame's captured press events.
    void Update() override;
    // Contract: brings the elements' renderers in line with the tree before drawing.
    void LateUpdate() override;
    // Gives every element with graphics under the canvas (inactive ones too) its
    // renderer and puts the renderers in tree order. LateUpdate runs it; call it
    // after changing the tree outside the frame loop, before drawing.
    void SyncRenderers();
    // Counts SyncRenderers passes (elements placed in the latest one use its results).
    uint64_t placementPass() const { return m_Pass; }
    // Places the elements for the latest pass if it left that for later (the back
    // end drew nothing then); a renderer asks before it reads its placement.
    void EnsurePlaced();
    // Contract: unhooks the interceptor.
    void OnDestroy() override;
    // Contract: keeps the UI camera on the view; the elements draw themselves.
    void Render(RenderContext& context) override;
    // Contract: the canvas itself draws nothing: a key that never changes.
    uint64_t LookKey() const override { return 2; }

private:
    struct Hit {
        IPointerHandler* handler = nullptr;
        int handlerObject = 0;
        bool blocked = false;
    };
    void Walk(const GameObject* object, bool interactable, Vector2 point, Hit* hit) const;
    bool Intercept(Vector2 screen);
    // The tree as the last pass saw it, in tree order (parents before children).
    struct Entry {
        GameObject* object;
        int parent;  // index of the parent entry (-1: the canvas)
        RectTransform* rect;
        CanvasGroup* group;
        CanvasRenderer* renderer;  // null: no graphics
        size_t end = 0;            // index just past this element's subtree
    };
    uint64_t TreeSignature() const;
    void CollectTree(GameObject* object, int parent, int& order);
    void PlaceTree();
    void PlaceOrDefer();
    void FollowView();
    // Hands the press to the nearest scrolling area above the pressed element.
    void TransferToScroll(Vector2 point, Vector2 delta);

    Camera* m_Camera = nullptr;
    int m_Interceptor = 0;
    std::vector<Entry> m_Entries;
    uint64_t m_TreeSignature = 0;
    // The structure version and camera the signature was last worked out for.
    uint64_t m_SignedStructure = 0;
    Camera* m_SignedCamera = nullptr;
    uint64_t m_Pass = 0;
    bool m_PlacementPending = false;  // the latest pass is not placed yet
    struct Placed {
        Rect local;      // own rectangle (origin at the pivot)
        Vector2 origin;  // canvas point of the own origin
        Vector2 scale;   // own space to canvas
        float alpha;
        bool active;
    };
    std::vector<Placed> m_Placed;
    // The press this canvas took: its handler (by object id, so a destroyed one is
    // skipped), and whether the Down event is still to be delivered.
    IPointerHandler* m_Pressed = nullptr;
    int m_PressedObject = 0;
    bool m_Pressing = false;
    Vector2 m_PressPoint;
};

// Keeps its object's RectTransform on the device safe area (set every frame).
class SafeArea : public Behaviour {
public:
    void Update() override;
    void Apply();
};

}  // namespace Engine::UI
