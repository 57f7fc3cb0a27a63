/*
 * Shows local test ads as objects placed far from the game's world and drawn by cameras of their
 * own. Open builds a persistent root with the overlay, a camera and a renderer, and adds an input
 * interceptor that keeps pointer events from the game. Update runs the countdown and grants the
 * reward, Close reports the result and destroys the root, and OnDestroy removes the interceptor.
 * The banner is a separate object with its own camera, managed by ShowTestBanner.
 */
#include "sdk/test_ad_overlay.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Sdk {
namespace {
// Far from the game's world, drawn only by the overlay cameras.
constexpr float kOverlayX = 10000.0f;
// Both cameras draw the same layer, so only this distance keeps the banner out of the overlay's
// view and the overlay out of the banner's.
constexpr float kBannerX = 20000.0f;
constexpr float kHalfHeight = 10.0f;
constexpr int kOverlayLayer = kTestAdOverlayLayer;

Engine::WeakRef<TestAdOverlay>& CurrentRef() {
    static Engine::WeakRef<TestAdOverlay> ref;
    return ref;
}
Engine::WeakRef<Engine::GameObject>& BannerRef() {
    static Engine::WeakRef<Engine::GameObject> ref;
    return ref;
}

// The camera stands at z -10, facing art at z 0, and sees 20 units from bottom to top. The
// overlay's camera clears the background and covers the game; the banner's does not, so the game
// stays visible around the strip.
Engine::Camera* MakeCamera(Engine::GameObject* parent, float x, float depth, bool clears) {
    Engine::GameObject* o = Engine::GameObject::Create("TestAdCamera", parent->transform());
    o->transform()->SetPosition({x, 0.0f, -10.0f});
    auto* cam = o->AddComponent<Engine::Camera>();
    cam->SetOrthographicSize(kHalfHeight);
    cam->SetDepth(depth);
    cam->SetClearsBackground(clears);
    cam->SetBackgroundColor(Engine::Color::FromRGBA32(24, 18, 40));
    cam->SetCullingMask(1u << kOverlayLayer);
    cam->SetMainCamera(false);
    return cam;
}

// For x0 < x1 and y0 < y1 both triangles run counter-clockwise and share the diagonal from (x0,
// y0) to (x1, y1).
void AddRect(Engine::Mesh& mesh, float x0, float y0, float x1, float y1, Engine::Color c) {
    int a = mesh.AddVertex({x0, y0, 0.0f}, c);
    int b = mesh.AddVertex({x1, y0, 0.0f}, c);
    int d = mesh.AddVertex({x1, y1, 0.0f}, c);
    int e = mesh.AddVertex({x0, y1, 0.0f}, c);
    mesh.AddTriangle(a, b, d);
    mesh.AddTriangle(a, d, e);
}

// The close button's area in viewport units (top right).
bool InCloseButton(Engine::Vector2 viewport) {
    // Slightly larger than the button Render draws: 0.58 to 0.94 of the half width is 0.79 to 0.97
    // in viewport x, and 0.78 to 0.96 of the half height is 0.89 to 0.98 in y. Change both places
    // together.
    return viewport.x >= 0.78f && viewport.y >= 0.88f;
}
}  // namespace

TestAdOverlay* TestAdOverlay::Current() {
    return CurrentRef().Get();
}

// Leaves duration, rewarded and the callbacks untouched, so they have to be set on the returned
// overlay before Update acts on them.
TestAdOverlay* TestAdOverlay::Open() {
    Engine::GameObject* root = Engine::GameObject::Create("TestAdOverlay");
    Engine::Runtime::MakePersistent(root);
    root->transform()->SetPosition({kOverlayX, 0.0f, 0.0f});
    auto* overlay = root->AddComponent<TestAdOverlay>();
    Engine::Camera* cam = MakeCamera(root, kOverlayX, 1000.0f, true);
    Engine::GameObject* art = Engine::GameObject::Create("TestAdArt", root->transform());
    art->transform()->SetPosition({kOverlayX, 0.0f, 0.0f});
    auto* r = art->AddComponent<TestAdRenderer>();
    r->SetLayer(kOverlayLayer);
    r->overlay = overlay;
    CurrentRef() = Engine::WeakRef<TestAdOverlay>(overlay);
    // The input system holds the interceptor by its own lifetime. Weak references let it see that
    // the overlay is gone and pass the event on instead of using a dead pointer.
    Engine::WeakRef<TestAdOverlay> weak(overlay);
    Engine::WeakRef<Engine::Camera> weakCam(cam);
    overlay->m_Interceptor = Engine::Input::AddInterceptor(
        [weak, weakCam](const Engine::PointerEvent& e) {
            TestAdOverlay* o = weak.Get();
            Engine::Camera* c = weakCam.Get();
            if (!o) return false;
            if (c && e.phase == Engine::PointerPhase::Down) {
                Engine::Vector3 v =
                    c->ScreenToViewportPoint({e.screenPosition.x, e.screenPosition.y, 0.0f});
                if (InCloseButton({v.x, v.y})) o->PressClose();
            }
            return true;  // the game underneath gets nothing while an ad shows
        },
        /*onTop=*/true);
    return overlay;
}

std::string TestAdOverlay::CountdownText() const {
    // Rounds up, so with a duration of 5 and 0.8 elapsed the remaining 4.2 shows as 5, and the
    // final text appears only once the full time has passed.
    int left = static_cast<int>(std::ceil(std::max(0.0, duration - m_Elapsed)));
    if (rewarded) return left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward granted";
    return left > 0 ? "Close in " + std::to_string(left) + " s" : "You can close the ad";
}

void TestAdOverlay::Update() {
    if (m_Closed) return;
    // Unscaled time keeps the countdown going while the game's time is slowed or stopped.
    m_Elapsed += Engine::Time::unscaledDeltaTime();
    if (rewarded && !m_Granted && m_Elapsed >= duration) {
        // Set before the callback, so the reward is granted once and a Close from inside onReward
        // already reports it.
        m_Granted = true;
        if (onReward) onReward();
    }
    // Nobody can press the button in a headless run, so the ad closes itself.
    if (Engine::Runtime::settings().headless && m_Elapsed >= duration) Close();
}

void TestAdOverlay::PressClose() {
    // Guards the button only; a direct call to Close skips this test.
    if (!CanClose()) return;
    Close();
}

void TestAdOverlay::Close() {
    if (m_Closed) return;
    // Set first, so a callback that calls Close again returns at once and onClosed runs a single
    // time.
    m_Closed = true;
    // An interstitial reports true whenever it closes; a rewarded ad reports true only after the
    // reward was granted.
    if (onClosed) onClosed(m_Granted || !rewarded);
    Engine::Object::Destroy(gameObject());
}

// Removing the interceptor here, not in Close, also covers a root destroyed by other means.
void TestAdOverlay::OnDestroy() {
    if (m_Interceptor != 0) Engine::Input::RemoveInterceptor(m_Interceptor);
    m_Interceptor = 0;
}

// Everything is laid out around the object's own x in shares of the camera's half width and half
// height, so the picture follows the aspect ratio.
void TestAdRenderer::Render(Engine::RenderContext& context) {
    const Engine::Camera& cam = context.camera();
    float halfW = cam.orthographicSize() * cam.aspect();
    float halfH = cam.orthographicSize();
    float cx = transform()->position().x;
    Engine::Mesh mesh;
    if (kind == Kind::Banner) {
        // A strip along the bottom edge, its height given in view pixels.
        float h = 2.0f * halfH * 0.07f;
        // Turns pixels into world units: 100 pixels on a screen 1000 high give 2 of the 20 units,
        // a strip from -10 to -8. Without a screen height the 7 percent share stands, which also
        // avoids dividing by zero.
        if (Engine::Screen::height() > 0)
            h = 2.0f * halfH * bannerHeightPixels / static_cast<float>(Engine::Screen::height());
        AddRect(mesh, cx - halfW, -halfH, cx + halfW, -halfH + h, Engine::Color::white());
        AddRect(mesh, cx - halfW, -halfH + h - 0.05f, cx + halfW, -halfH + h,
                Engine::Color::FromRGBA32(200, 200, 200));
        context.DrawWorldMesh(mesh);
        context.DrawText(bannerText, {cx, -halfH + h * 0.5f, 0.0f}, h * 0.4f,
                         Engine::Color::FromRGBA32(60, 60, 60));
        return;
    }
    if (!overlay) return;
    // Panel, header band and the close button.
    AddRect(mesh, cx - halfW * 0.9f, -halfH * 0.6f, cx + halfW * 0.9f, halfH * 0.6f,
            Engine::Color::FromRGBA32(70, 52, 120));
    AddRect(mesh, cx - halfW, halfH * 0.72f, cx + halfW, halfH,
            Engine::Color::FromRGBA32(240, 200, 60));
    bool canClose = overlay->CanClose();
    Engine::Color closeColour = canClose ? Engine::Color::FromRGBA32(230, 70, 70)
                                         : Engine::Color::FromRGBA32(120, 110, 130);
    AddRect(mesh, cx + halfW * 0.58f, halfH * 0.78f, cx + halfW * 0.94f, halfH * 0.96f,
            closeColour);
    context.DrawWorldMesh(mesh);
    Engine::Color dark = Engine::Color::FromRGBA32(30, 20, 50);
    context.DrawText("TEST AD", {cx - halfW * 0.25f, halfH * 0.86f, 0.0f}, 1.2f, dark,
                     Engine::TextAlign::Center, true);
    context.DrawText("X", {cx + halfW * 0.76f, halfH * 0.87f, 0.0f}, 1.1f, Engine::Color::white(),
                     Engine::TextAlign::Center, true);
    context.DrawText(overlay->rewarded ? "Rewarded video" : "Interstitial",
                     {cx, halfH * 0.3f, 0.0f}, 1.1f, Engine::Color::white());
    context.DrawText("Wobble Drop local test ad", {cx, 0.0f, 0.0f}, 0.7f,
                     Engine::Color::FromRGBA32(220, 210, 255));
    context.DrawText(overlay->unit, {cx, -halfH * 0.15f, 0.0f}, 0.55f,
                     Engine::Color::FromRGBA32(190, 180, 230));
    context.DrawText(overlay->CountdownText(), {cx, -halfH * 0.4f, 0.0f}, 0.9f,
                     Engine::Color::FromRGBA32(255, 230, 120), Engine::TextAlign::Center, true);
    if (overlay->rewarded && !canClose)
        context.DrawText("Closing early gives no reward", {cx, -halfH * 0.75f, 0.0f}, 0.6f,
                         Engine::Color::white());
}

void ShowTestBanner(bool show, float heightPixels, const std::string& text) {
    Engine::GameObject* banner = BannerRef().Get();
    if (!show) {
        if (banner) Engine::Object::Destroy(banner);
        // Cleared at once, so a following show builds a new banner and does not pick up the one
        // being destroyed.
        BannerRef() = {};
        return;
    }
    if (!banner) {
        banner = Engine::GameObject::Create("TestBanner");
        Engine::Runtime::MakePersistent(banner);
        MakeCamera(banner, kBannerX, 999.0f, false);
        Engine::GameObject* art = Engine::GameObject::Create("TestBannerArt", banner->transform());
        art->transform()->SetPosition({kBannerX, 0.0f, 0.0f});
        auto* r = art->AddComponent<TestAdRenderer>();
        r->kind = TestAdRenderer::Kind::Banner;
        r->SetLayer(kOverlayLayer);
        BannerRef() = Engine::WeakRef<Engine::GameObject>(banner);
    }
    // Runs for new and existing banners alike, so a repeated show changes text and height in
    // place.
    if (auto* r = banner->GetComponentInChildren<TestAdRenderer>()) {
        r->bannerText = text;
        r->bannerHeightPixels = heightPixels;
    }
}

}  // namespace Sdk
