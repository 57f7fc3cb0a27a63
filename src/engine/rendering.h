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
class Renderer;

struct FrameStats {
    int renderers = 0;  // drawn in the last frame
    int drawCalls = 0;  // batches sent to the back end
    int triangles = 0;
    int framesPresented = 0;  // since the back end was installed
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

    // Width over height of the game view (9 : 19.5 portrait by default).
    static void SetViewAspect(float aspect);
    static float viewAspect();
    // Largest rectangle of the view aspect centred in a drawable area.
    static ViewRect LayoutView(Vector2Int drawable, float aspect);
    static ViewRect currentView();
    // Colour of the bars around the letterboxed view.
    static void SetLetterboxColor(Color color);

    // Draws every active camera into the back end and presents the frame.
    static void RenderFrame();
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
    using OffscreenFactory = std::function<std::unique_ptr<RenderBackend>(int width, int height)>;
    static void SetOffscreenFactory(OffscreenFactory factory);

    static FrameStats lastFrameStats();
    // Called by ResetForTests: null back end, default view.
    static void Reset();
};

}  // namespace Engine
