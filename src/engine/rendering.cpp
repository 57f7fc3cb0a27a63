#include "engine/rendering.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/transform.h"

namespace Engine {
namespace {
struct RenderState {
    bool installed = false;
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    float aspect = 9.0f / 19.5f;
    ViewRect view{0, 0, 540, 1170};
    Color letterbox = Color::FromRGBA32(12, 12, 18);
    FrameStats stats;
    Rendering::OffscreenFactory offscreenFactory;
    std::unique_ptr<RenderBackend> offscreen;  // cached for screenshots
    std::vector<RawInputEvent> raw;
};
RenderState& S() {
    static RenderState s;
    return s;
}

void UpdateView() {
    RenderState& s = S();
    s.view = Rendering::LayoutView(s.backend->DrawableSize(), s.aspect);
    Screen::Internal::SetSize(s.view.width, s.view.height);
}

void InputSystem() {
    RenderState& s = S();
    Input::Internal::BeginFrame();
    s.raw.clear();
    s.backend->PollInput(s.raw);
    for (const RawInputEvent& e : s.raw) {
        switch (e.type) {
            case RawInputType::PointerDown:
            case RawInputType::PointerMove:
            case RawInputType::PointerUp: {
                float scale = s.backend->PixelScale();
                float px = e.position.x * scale - static_cast<float>(s.view.x);
                float py = e.position.y * scale - static_cast<float>(s.view.y);
                Vector2 screen{px, static_cast<float>(s.view.height) - py};
                bool inside = px >= 0 && py >= 0 && px < s.view.width && py < s.view.height;
                if (e.type == RawInputType::PointerDown && !inside) break;  // press on a bar
                PointerPhase phase = e.type == RawInputType::PointerDown ? PointerPhase::Down
                                     : e.type == RawInputType::PointerUp ? PointerPhase::Up
                                                                         : PointerPhase::Drag;
                Input::Internal::Feed(phase, e.pointerId, screen);
                break;
            }
            case RawInputType::FocusLost:
                Input::Internal::CancelPress();
                if (!Application::isPaused()) Runtime::SetApplicationPaused(true);
                break;
            case RawInputType::FocusGained:
                if (Application::isPaused()) Runtime::SetApplicationPaused(false);
                break;
            case RawInputType::Quit:
                Application::Quit();
                break;
            case RawInputType::Resized:
                UpdateView();
                break;
        }
    }
    Input::Internal::Dispatch();
}

void DrawCameras(RenderBackend& backend, const ViewRect& view, FrameStats& stats) {
    static thread_local std::vector<Camera*> cameras;
    static thread_local std::vector<Renderer*> order;
    cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t k = 1; k < cameras.size(); ++k)
        for (size_t m = k; m > 0 && cameras[m]->depth() < cameras[m - 1]->depth(); --m)
            std::swap(cameras[m], cameras[m - 1]);
    backend.SetClipRect(view.x, view.y, view.width, view.height);
    for (Camera* cam : cameras) {
        RenderContext ctx(backend, *cam, static_cast<float>(view.x), static_cast<float>(view.y),
                          static_cast<float>(view.width), static_cast<float>(view.height));
        if (cam->clearsBackground()) {
            Mesh bg;
            Color c = cam->backgroundColor();
            float x0 = static_cast<float>(view.x), y0 = static_cast<float>(view.y);
            float x1 = x0 + view.width, y1 = y0 + view.height;
            Vertex v[4] = {{{x0, y0}, c}, {{x1, y0}, c}, {{x1, y1}, c}, {{x0, y1}, c}};
            int idx[6] = {0, 1, 2, 0, 2, 3};
            backend.DrawMesh(v, 4, idx, 6);
        }
        Rendering::DrawOrder(*cam, order);
        for (Renderer* r : order) {
            r->Render(ctx);
            ++stats.renderers;
        }
        ctx.Flush();
        stats.drawCalls += ctx.drawCalls();
        stats.triangles += ctx.triangles();
    }
    backend.SetClipRect(0, 0, 0, 0);
}

void RenderSystem() {
    if (!S().backend->Draws()) return;
    Rendering::RenderFrame();
}
}  // namespace

void Rendering::Install() {
    RenderState& s = S();
    if (s.installed) return;
    s.installed = true;
    Runtime::AddSystem(FramePhase::Input, InputSystem);
    Runtime::AddSystem(FramePhase::Render, RenderSystem);
    Runtime::AddResetHook([] { Rendering::Reset(); });
}

void Rendering::SetBackend(std::unique_ptr<RenderBackend> backend) {
    Install();
    RenderState& s = S();
    s.backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    s.stats = {};
}

RenderBackend& Rendering::backend() {
    return *S().backend;
}

bool Rendering::OpenWindow(const WindowConfig& config, std::string& error) {
    Install();
    if (!S().backend->CreateWindow(config, error)) return false;
    UpdateView();
    return true;
}

void Rendering::SetViewAspect(float aspect) {
    S().aspect = aspect > 0.0f ? aspect : 9.0f / 19.5f;
    UpdateView();
}

float Rendering::viewAspect() {
    return S().aspect;
}

ViewRect Rendering::LayoutView(Vector2Int drawable, float aspect) {
    if (drawable.x <= 0 || drawable.y <= 0 || aspect <= 0.0f) return {0, 0, 1, 1};
    int w = drawable.x;
    int h = static_cast<int>(std::lround(w / aspect));
    if (h > drawable.y) {
        h = drawable.y;
        w = std::max(1, static_cast<int>(std::lround(h * aspect)));
    }
    return {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
}

ViewRect Rendering::currentView() {
    return S().view;
}

void Rendering::SetLetterboxColor(Color color) {
    S().letterbox = color;
}

std::vector<Renderer*> Rendering::DrawOrder(const Camera& camera) {
    std::vector<Renderer*> out;
    DrawOrder(camera, out);
    return out;
}

void Rendering::DrawOrder(const Camera& camera, std::vector<Renderer*>& out) {
    struct Entry {
        Renderer* renderer;
        int order;
        float depth;
        int index;
    };
    static thread_local std::vector<Entry> entries;
    entries.clear();
    uint32_t mask = camera.cullingMask();
    for (Renderer* r : Renderer::All()) {
        if (!r->isVisible()) continue;
        if (r->layer() < 0 || r->layer() > 31 || !(mask & (1u << r->layer()))) continue;
        float depth = r->sortingDepth();
        if (std::isnan(depth)) depth = 0.0f;  // keeps the order a strict one
        entries.push_back({r, r->sortingOrder(), depth, static_cast<int>(entries.size())});
    }
    // Creation order breaks ties (std::sort with it needs no buffer, unlike
    // std::stable_sort, so drawing allocates nothing per frame).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // further back first
        return a.index < b.index;
    });
    out.clear();
    for (const Entry& e : entries)
        out.push_back(e.renderer);
}

void Rendering::RenderFrame() {
    RenderState& s = S();
    RenderBackend& backend = *s.backend;
    ViewRect now = LayoutView(backend.DrawableSize(), s.aspect);
    if (now.width != s.view.width || now.height != s.view.height || now.x != s.view.x ||
        now.y != s.view.y)
        UpdateView();
    FrameStats stats;
    stats.framesPresented = s.stats.framesPresented;
    backend.BeginFrame(s.letterbox);
    DrawCameras(backend, s.view, stats);
    backend.EndFrame();
    stats.framesPresented++;
    s.stats = stats;
}

bool Rendering::CaptureImage(Image& out) {
    RenderState& s = S();
    if (s.backend->Draws()) {
        RenderFrame();
        if (s.backend->ReadPixels(out)) return true;
    }
    if (!s.offscreenFactory) {
        Debug::LogError("Screenshot failed: this build has no off-screen renderer");
        return false;
    }
    int w = Screen::width(), h = Screen::height();
    Vector2Int have = s.offscreen ? s.offscreen->DrawableSize() : Vector2Int{};
    if (!s.offscreen || have.x != w || have.y != h) {
        s.offscreen = s.offscreenFactory(w, h);
        std::string error;
        WindowConfig cfg;
        cfg.width = w;
        cfg.height = h;
        if (!s.offscreen || !s.offscreen->CreateWindow(cfg, error)) {
            Debug::LogError("Screenshot failed: " + (error.empty() ? "no renderer" : error));
            s.offscreen.reset();
            return false;
        }
    }
    FrameStats ignored;
    ViewRect view = LayoutView(s.offscreen->DrawableSize(), s.aspect);
    s.offscreen->BeginFrame(s.letterbox);
    DrawCameras(*s.offscreen, view, ignored);
    s.offscreen->EndFrame();
    if (!s.offscreen->ReadPixels(out)) {
        Debug::LogError("Screenshot failed: the renderer kept no image");
        return false;
    }
    return true;
}

bool Rendering::SaveScreenshot(const std::string& path) {
    Image image;
    if (!CaptureImage(image)) return false;
    return image.WritePng(path);
}

void Rendering::SetOffscreenFactory(OffscreenFactory factory) {
    S().offscreenFactory = std::move(factory);
    S().offscreen.reset();
}

FrameStats Rendering::lastFrameStats() {
    return S().stats;
}

void Rendering::Reset() {
    RenderState& s = S();
    s.backend = std::make_unique<NullRenderBackend>();
    s.offscreen.reset();
    s.aspect = 9.0f / 19.5f;
    s.stats = {};
    Screen::Internal::Reset();
    s.view = {0, 0, Screen::width(), Screen::height()};
    Input::Internal::Reset();
}

}  // namespace Engine
