/*
 * Keeps the list of live cameras and the state of the game view, and converts points between
 * world, viewport and screen space. A camera enters the list in its constructor and leaves it in
 * its destructor, so the raw pointers in it stay valid. World and screen points are converted by
 * way of viewport space, and each conversion reads the current screen size, so a resize shows in
 * the next result.
 */
#include "engine/camera.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/transform.h"

namespace Engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

struct ScreenState {
    int width = 540;
    int height = 1170;
    float dpi = 96.0f;
    bool hasSafeArea = false;
    ScreenRect safeArea;
};
ScreenState& ScreenS() {
    static ScreenState s;
    return s;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
    Rendering::Install();
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

float Camera::aspect() const {
    int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Vector2 Camera::viewSize() const {
    // With the default half height of 5 and a 540 by 1170 view, the aspect is about 0.46 and the
    // area about 4.6 by 10 units.
    return {2.0f * m_orthographicSize * aspect(), 2.0f * m_orthographicSize};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = transform()->position();
    Vector2 size = viewSize();
    // The camera's position maps to 0.5: in a view 10 units high, a point 2.5 above it gives 0.75.
    // An axis of zero size gives 0.5 instead of a division by zero.
    return {size.x != 0.0f ? (world.x - c.x) / size.x + 0.5f : 0.5f,
            size.y != 0.0f ? (world.y - c.y) / size.y + 0.5f : 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 c = transform()->position();
    Vector2 size = viewSize();
    return {c.x + (viewport.x - 0.5f) * size.x, c.y + (viewport.y - 0.5f) * size.y,
            c.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::width()),
            viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    Camera* firstActive = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        // Cameras start out marked main, so among several marked ones the oldest active one wins,
        // and the fallback counts only when no active camera is marked.
        if (c->m_isMain) return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

int Screen::width() {
    return ScreenS().width;
}
int Screen::height() {
    return ScreenS().height;
}
float Screen::dpi() {
    return ScreenS().dpi;
}
ScreenRect Screen::safeArea() {
    const ScreenState& s = ScreenS();
    if (s.hasSafeArea) return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::Internal::SetSize(int width, int height) {
    ScreenS().width = std::max(1, width);
    ScreenS().height = std::max(1, height);
}
void Screen::Internal::SetSafeArea(ScreenRect area) {
    ScreenS().safeArea = area;
    // From here on the area stays as given, even when SetSize changes the view, until Reset.
    ScreenS().hasSafeArea = true;
}
void Screen::Internal::SetDpi(float dpi) {
    ScreenS().dpi = dpi > 0.0f ? dpi : 96.0f;
}
void Screen::Internal::Reset() {
    ScreenS() = ScreenState{};
}

}  // namespace Engine
