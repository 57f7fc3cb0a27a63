#pragma once
// Orthographic cameras looking along +z (larger z is further away). Screen points
// are pixels of the game view with the origin at its bottom-left corner; viewport
// points run from (0, 0) to (1, 1) across it. A camera's own rotation is ignored.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Half of the visible height in world units.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // Width over height of the game view.
    float aspect() const;
    Color backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color c) { m_background = c; }
    // Whether this camera fills the view with its background before drawing.
    bool clearsBackground() const { return m_clears; }
    void SetClearsBackground(bool clears) { m_clears = clears; }
    // Cameras draw in ascending depth order (later ones on top).
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    // Bit i set: renderers on layer i are drawn.
    uint32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }
    bool isMainCamera() const { return m_isMain; }
    void SetMainCamera(bool isMain) { m_isMain = isMain; }

    // World size of the visible area.
    Vector2 viewSize() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x, y from the screen point; z = the camera's z + screen.z (distance along the view).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The first active camera marked main, else the first active camera, else null.
    static Camera* main();
    // Every live camera, in creation order.
    static const std::vector<Camera*>& allCameras();

private:
    float m_orthographicSize = 5.0f;
    Color m_background = Color::FromRGBA32(40, 44, 70);
    bool m_clears = true;
    float m_depth = 0.0f;
    uint32_t m_cullingMask = 0xffffffffu;
    bool m_isMain = true;
};

// The game view: its size in pixels and the part of it free of notches and bars.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch of the display (96 when unknown).
    static float dpi();
    static ScreenRect safeArea();

    // Frame loop and tests only.
    struct Internal;
};

struct Screen::Internal {
    static void SetSize(int width, int height);
    static void SetSafeArea(ScreenRect area);
    static void SetDpi(float dpi);
    static void Reset();
};

}  // namespace Engine
