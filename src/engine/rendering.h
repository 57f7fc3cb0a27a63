#pragma once
// The drawing side of the frame loop. It owns the back end (a null one unless the
// application installs another), lays the portrait game view out inside the
// drawable area (letterboxed), turns platform events into pointer input in the
// Input phase, and draws every camera in the Render phase.
//   Install / SetBackend / OpenWindow    set-up
//   RenderFrame / DrawOrder              drawing and its order
//   SaveScreenshot                       an image of the current scene, at any step
//   FrameStats                           what the last frame cost

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render_backend.h"

namespace Engine {

class Camera;
class PlacedLooks;
class Renderer;

struct FrameStats {
    int renderers = 0;  // visible in the last frame
    int drawCalls = 0;  // batches sent to the back end
    int triangles = 0;
    int framesPresented = 0;  // since the back end was installed
    int rebuilt = 0;          // renderers whose look changed (drawn afresh)
    long redrawnPixels = 0;   // pixels the last frame drew again
    // Pixels drawn again into the layer beneath the splashes (-1: the frame drew
    // without the layer; 0: it copied the layer as it was).
    long layerRedrawnPixels = -1;
    double drawSeconds = 0;  // wall time the last frame spent drawing and presenting
};

// The game view inside the drawable area, in drawable pixels.
struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Rendering {
public:
    // Adds the Input and Render frame systems (once; later calls do nothing).
    static void Install();
    // Replaces the back end (nullptr: the null one). The window is not opened here.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& backend();
    // Opens the back end's window and lays out the view; false with `error` set.
    static bool OpenWindow(const WindowConfig& config, std::string& error);

    // Resizes the back end's window or frame and lays the view out again inside it
    // (see RenderBackend::Resize); false when the back end cannot.
    static bool ResizeWindow(int width, int height);

    // Width over height of the game view (9 : 19.5 portrait by default).
    static void SetViewAspect(float aspect);
    static float viewAspect();
    // Largest rectangle of the view aspect centred in a drawable area.
    static ViewRect LayoutView(Vector2Int drawable, float aspect);
    static ViewRect currentView();
    // Colour of the bars around the letterboxed view.
    static void SetLetterboxColor(Color color);

    // Draws every active camera into the back end and presents the frame. With
    // retained drawing (the default) a renderer's drawing is kept while its look
    // key stays the same, and on back ends that keep their frame only the
    // rectangles where something changed are drawn again.
    static void RenderFrame();
    static void SetRetainedDrawing(bool on);
    static bool retainedDrawing();
    // The renderers a camera draws, in draw order (first drawn first).
    static std::vector<Renderer*> DrawOrder(const Camera& camera);
    // The same into `out` (reusing its storage: the frame calls this every frame).
    static void DrawOrder(const Camera& camera, std::vector<Renderer*>& out);

    // Draws the current scene and writes it as PNG. Uses the back end when it keeps
    // images, otherwise an off-screen one from the installed factory. False (and an
    // error logged) when no image can be made or written.
    static bool SaveScreenshot(const std::string& path);
    // Draws the current scene into an image (see SaveScreenshot).
    static bool CaptureImage(Image& out);
    // Draws the current scene whole (nothing kept from earlier frames) into another
    // back end whose window is open, and reads it back: the reference that kept
    // drawing is compared with.
    static bool DrawWholeInto(RenderBackend& backend, Image& out);
    using OffscreenFactory = std::function<std::unique_ptr<RenderBackend>(int width, int height)>;
    static void SetOffscreenFactory(OffscreenFactory factory);

    static FrameStats lastFrameStats();
    struct Internal {
        // A renderer going away: what it drew must be drawn over.
        static void Forget(Renderer& renderer);
        // The pixels small shapes cover, by shape (see RenderContext::DrawShape).
        static PlacedLooks& Shapes();
    };
    // Called by Runtime::Reset: null back end, default view.
    static void Reset();
};

}  // namespace Engine
