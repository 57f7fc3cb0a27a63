// The SDL2 back end: window or off-screen surface, meshes through
// SDL_RenderGeometry, text through SDL2_ttf with a small texture cache, and the
// window's mouse, touch, focus and close events.
//   SdlBackend          shared drawing code; a window draws through SDL_Renderer
//                       or, without a GPU, into a memory frame (as off-screen)
//                       shown through the window surface
//   window drawing      choosing the path: GPU device, GL renderer name, switch
//   text cache          one texture per (text, size, weight), least recently used
//   events              SDL events -> RawInputEvent
//   factories           CreateWindowBackend, CreateOffscreenBackend
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/raster.h"
#include "engine/rendering.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_native.h"
#ifdef WOBBLE_HAS_IMGUI
#include "engine/sdl/imgui_host.h"
#endif
#include "engine/immediate_gui.h"
#include "engine/input.h"

namespace Engine::Sdl {
namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// One class serves three modes, settled in CreateWindow: an off-screen frame, a software window
// and a GPU window. A non-null m_surface marks the first two. There, meshes, spans and sprites are
// written straight into memory while text is queued on m_renderer, so each method that writes
// pixels flushes the renderer first. Without that flush, text drawn earlier could land on top of
// later shapes.
class SdlBackend final : public RenderBackend {
public:
    // Stores the settings and nothing more. CreateWindow has to run before any drawing, for
    // off-screen frames too, since that is where the memory frame is made.
    SdlBackend(bool offscreen, int width, int height, WindowDrawing drawing = WindowDrawing::Auto)
        : m_offscreen(offscreen), m_width(width), m_height(height), m_drawing(drawing) {}
    ~SdlBackend() override;

    bool CreateWindow(const WindowConfig& config, std::string& error) override;
    Vector2Int DrawableSize() const override;
    bool Resize(int width, int height) override;
    float PixelScale() const override;
    void BeginFrame(Color clear) override;
    void SetClipRect(int x, int y, int w, int h) override;
    // Contract: memory frames only (meshes and kept pixels are drawn by our rasteriser).
    bool SetClipRegion(const ClipRegion* region) override;
    void DrawMesh(const Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount) override;
    void DrawText(const TextDraw& text) override;
    Vector2 MeasureText(const std::string& text, float pixelHeight, bool bold) override;
    void EndFrame() override;
    bool ReadPixels(Image& out) override;
    void PollInput(std::vector<RawInputEvent>& out) override;
    // Contract: memory frames keep their pixels (off-screen and the software window).
    bool KeepsFrame() const override { return m_surface != nullptr; }
    // The generation travels with the renderer pointer so that users who cache textures, as the
    // overlay does with its font atlas, can tell a new renderer from an old one even if the
    // address is reused.
    NativeRenderer Native() const { return {m_renderer, m_generation}; }
    // Contract: memory frames only; the same rasteriser as DrawMesh.
    bool CapturePixels(const MeshView& drawing, const MeshView* beneath, int beneathCount, int x0,
                       int y0, int x1, int y1, const Color* background, PixelSprite& out) override;
    void DrawPixels(const PixelSprite& sprite) override;
    // Contract: memory frames only, as DrawPixels.
    bool FillsSpans() const override { return m_surface && m_renderer; }
    void FillSpans(const PixelSprite::Span* spans, int count, Color color) override;
    // Contract: window surfaces only; remembered until EndFrame.
    void ShowOnly(const ClipRegion* changed) override;
    // The window surface, as ReadShownWindow gives it.
    bool ReadShown(Image& out);
    // Contract: memory frames only, as DrawPixels.
    bool DrawSettledPixels(const PixelSprite& sprite) override;
    // Contract: memory frames only; the layer is made on first use.
    bool DrawIntoLayer(bool on) override;
    // Contract: memory frames only, within the region or clip as DrawMesh.
    bool CopyLayer() override;

private:
    // A text rendered in white, together with its place in the recently-used list. Holding the
    // list iterator lets a cache hit move its entry to the front without searching the list.
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::list<std::string>::iterator lru;
    };
    TTF_Font* Font(int pointSize, bool bold);
    bool FillIfOpaqueRect(const Vertex* vertices);
    CachedText* Text(const std::string& text, int pointSize, bool bold);
    void ClearTextCache();
    int FingerId(SDL_FingerID finger);
    RasterTarget FrameTarget() const;
    bool UseSoftwareWindow();
    bool MakeFrame(int width, int height, std::string& error);
    void FollowWindowSize();

    bool m_offscreen;
    // The size of the memory frame, set by MakeFrame. In a GPU window these keep the constructor's
    // values, and DrawableSize asks the renderer instead.
    int m_width;
    int m_height;
    WindowDrawing m_drawing;
    bool m_windowSurface = false;  // a window showing m_surface through its surface
    // What the next EndFrame copies to the window surface: all of it, or only these.
    bool m_showAll = true;
    // Frame areas to copy in the next EndFrame, read only when m_showAll is false. An empty list
    // then means that nothing changed.
    std::vector<SDL_Rect> m_showRects;
    std::vector<size_t> m_showOpen, m_showNext;  // rectangles reaching the row being added
    // Set once this back end has a usable video driver; PollInput reads no events before that.
    bool m_videoInit = false;
    bool m_ttfInit = false;
    bool m_fontMissingLogged = false;
    SDL_Window* m_window = nullptr;
    // The memory frame, null in a GPU window. Most methods take this pointer as the test for which
    // way to draw.
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<SDL_Vertex> m_sdlVertices;
    // Open fonts by point size and weight. A font that could not be opened is kept as null, so the
    // files are not tried again for each text.
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<std::string, CachedText> m_texts;
    // Cache keys with the most recently used at the front; eviction takes them from the back. Each
    // entry of m_texts has its key here once.
    std::list<std::string> m_lru;
    // Fingers now on the screen and the small pointer number each was given; an entry goes when
    // its finger lifts.
    std::map<SDL_FingerID, int> m_fingers;
    SDL_Rect m_clip{0, 0, 0, 0};
    // Borrowed from the caller, not copied: the region must stay alive until SetClipRegion
    // replaces it or sets null. While set, it takes the place of m_clip for everything the
    // rasteriser draws.
    const ClipRegion* m_region = nullptr;
    std::vector<uint8_t> m_layer;  // the memory frame's layer, in its layout (empty: none)
    bool m_intoLayer = false;
    // Changes each time a renderer is put in place, including when a resize remakes the memory
    // frame.
    std::uint64_t m_generation = 0;
};

// Renderers of every back end get distinct numbers, so a texture made for one is
// never taken for another's.
std::uint64_t NextGeneration() {
    // Counting starts at 1, so 0 is left to mean that no renderer has been made yet. The counter
    // has no lock, so renderers must be made from one thread at a time.
    static std::uint64_t next = 0;
    return ++next;
}

// Letters and digits are mapped by offset, which relies on KeyCode keeping A to Z and Alpha0 to
// Alpha9 in unbroken order: SDLK_c is two past SDLK_a and becomes A + 2. Keys not listed come out
// as None.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

// Upper limit of the text cache. Text that changes constantly, such as a counter, makes a new
// texture for each value, and without a limit they would pile up.
constexpr size_t kMaxCachedTexts = 256;

// The software-path window open now (one at a time), for ReadShownWindow.
SdlBackend* g_softwareWindow = nullptr;

// The order matters: textures go before their renderer, fonts before SDL_ttf shuts down, and the
// renderer before the surface or window it draws into. It also copes with a CreateWindow that
// failed halfway, as each part is released only if it was made.
SdlBackend::~SdlBackend() {
    // ReadShownWindow would otherwise call into a destroyed object.
    if (g_softwareWindow == this) g_softwareWindow = nullptr;
    ClearTextCache();
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    m_fonts.clear();
    if (m_ttfInit) TTF_Quit();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    // The video subsystem stays up until the process ends: quitting it unloads the
    // X11 and desktop-bus libraries SDL opened, and what they still hold would then
    // be reported as lost by leak checkers. A later window reuses it.
}

// Works through the drawing paths in turn: a memory frame for off-screen use, then a software
// window if UseSoftwareWindow says so, then an SDL renderer on the window. On false, `error` holds
// the reason, and whatever was already made is left for the destructor.
bool SdlBackend::CreateWindow(const WindowConfig& config, std::string& error) {
    // A failure here is not fatal: Font then returns null, texts are skipped and MeasureText falls
    // back to an estimate. SDL_ttf counts its starts, so each back end pairs its own successful
    // start with one TTF_Quit.
    if (TTF_Init() == 0)
        m_ttfInit = true;
    else
        Debug::LogWarning(std::string("Text is off: ") + TTF_GetError());

    if (m_offscreen) return MakeFrame(m_width, m_height, error);

#ifdef __linux__
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    // Linear filtering for scaled textures. SDL reads this hint when a texture is created, so it
    // has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Keeps SDL from also reporting the mouse as a finger, which would make one click arrive
    // twice. The opposite case, a touch repeated as a mouse event, is filtered out in PollInput.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // An earlier window may have left the video subsystem running, as the destructor does not stop
    // it; it is then used as it is.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    m_videoInit = true;
    // Without a display SDL falls back to drivers that show nothing; a window
    // there would run unseen, so report it (unless the user chose the driver).
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        // Let a later window try the display again instead of this fallback.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoInit = false;
        error = "no display available";
        return false;
    }
    int w = config.width, h = config.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 0.92) {
        // Keep the portrait shape on displays shorter than the default window.
        float k = usable.h * 0.92f / static_cast<float>(h);
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
    // With high DPI allowed, the drawable area can have more pixels than the window has units;
    // PixelScale reports the ratio.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
    const std::string title =
        config.title.empty() ? Engine::Application::productName() : config.title;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                flags);
    if (!m_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    // A third of 540 by 1170, so the smallest window has the same portrait shape.
    SDL_SetWindowMinimumSize(m_window, 180, 390);
    if (UseSoftwareWindow()) {
        // No SDL_Renderer on the window: the window surface must then be a plain
        // memory framebuffer, not one SDL backs with a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_windowSurface = true;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        // Asked for here so that a window without a usable surface fails now, with a message,
        // rather than in the first EndFrame.
        if (!SDL_GetWindowSurface(m_window)) {
            error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
            return false;
        }
        if (!MakeFrame(ww, wh, error)) return false;
        g_softwareWindow = this;
        return true;
    }
    // UseSoftwareWindow may already have made a renderer while looking for a GPU, and that one is
    // kept. Otherwise an accelerated one is tried first, then SDL's own software renderer.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        error = std::string("cannot make a renderer (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_generation = NextGeneration();
    return true;
}

// Replaces the whole memory frame: surface, renderer, cached texts and layer. Earlier pixels are
// lost, so the caller has to draw everything again. If it fails, m_renderer stays null and the
// drawing methods do nothing. Sizes below 1 are raised to 1.
bool SdlBackend::MakeFrame(int width, int height, std::string& error) {
    ClearTextCache();  // textures belong to the renderer that goes
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    m_renderer = nullptr;
    // The layer belongs to the frame that goes.
    std::vector<uint8_t>().swap(m_layer);
    m_intoLayer = false;
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
    // The memory frame's renderer only clears and draws text; meshes go through
    // our own rasteriser straight into the surface.
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    // A new number even when only the size changed, so textures made for the old renderer are not
    // looked up for this one.
    m_generation = NextGeneration();
    if (!m_renderer) {
        error = std::string("cannot make a memory frame: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

// Remakes the memory frame when the software window has changed size. BeginFrame calls it before
// clearing, so a frame keeps one size from its start to its end.
void SdlBackend::FollowWindowSize() {
    if (!m_windowSurface || !m_window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (ww == m_width && wh == m_height) return;
    std::string error;
    if (!MakeFrame(ww, wh, error)) Debug::LogError("Window frame lost: " + error);
}

// Returns true when the window should be drawn by our rasteriser. An explicit choice wins;
// otherwise the device files are checked first, and only then is a real renderer made to ask GL
// for its name. On a false answer that trial renderer may be left in m_renderer for CreateWindow
// to use.
bool SdlBackend::UseSoftwareWindow() {
    if (m_drawing == WindowDrawing::Software) {
        Debug::Log("Window drawing: software (asked for)");
        return true;
    }
    if (m_drawing == WindowDrawing::Gpu) {
        Debug::Log("Window drawing: GPU (asked for)");
        return false;
    }
    // Without a GPU device, GL can only be a software one: go straight to our own
    // rasteriser without loading any GL library (they are large).
    std::error_code ec;
    bool device = false;
    for (const char* dir : {"/dev/dri"})
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().filename().string().rfind("renderD", 0) == 0) device = true;
    if (std::filesystem::exists("/dev/nvidia0", ec)) device = true;
    if (!device) {
        Debug::Log("Window drawing: software (no GPU device)");
        return true;
    }
    // The GL name can be read only with a live context, and creating the renderer provides one. If
    // none can be made, the software path takes over.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) return true;
    std::string name;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name &&
        std::string(info.name).rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned int kGlRenderer = 0x1F01;
        const unsigned char* text = glGetString ? glGetString(kGlRenderer) : nullptr;
        if (text) name = reinterpret_cast<const char*>(text);
    }
    // A renderer that is not OpenGL leaves the name empty. That does not count as software, so
    // such a renderer is accepted as a GPU one.
    if (!IsSoftwareGlRenderer(name)) {
        Debug::Log("Window drawing: GPU (" +
                   (name.empty() ? std::string(info.name ? info.name : "?") : name) + ")");
        return false;
    }
    Debug::Log("Window drawing: software (the GL renderer is " + name + ")");
    // SDL does not allow a renderer and a window surface on the same window, so the trial renderer
    // must go before CreateWindow asks for the surface.
    SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    return true;
}

// A software window reports its present size, which can be ahead of the memory frame until the
// next BeginFrame catches up.
Vector2Int SdlBackend::DrawableSize() const {
    int w = m_width, h = m_height;
    if (m_windowSurface && m_window)
        SDL_GetWindowSize(m_window, &w, &h);  // the next frame follows the window
    else if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {w, h};
}

// Off-screen frames are remade at once and come back empty. For a window this is just a request to
// the system: the new size shows up later through DrawableSize and a Resized event.
bool SdlBackend::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (m_offscreen) {
        std::string error;
        if (MakeFrame(width, height, error)) return true;
        Debug::LogError("Resizing the frame failed: " + error);
        return false;
    }
    if (!m_window) return false;
    SDL_SetWindowSize(m_window, width, height);
    return true;
}

// Drawable pixels per window unit, for example 2 when a 540 wide window has 1080 pixels across.
// PollInput gives positions in window units, so this is the factor between the two. Memory frames
// are made at the window's size and give 1.
float SdlBackend::PixelScale() const {
    if (!m_window) return 1.0f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return ww > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(ww) : 1.0f;
}

void SdlBackend::BeginFrame(Color clear) {
    // Has to come before any ShowOnly of the same frame, since it resets the choice to copying
    // everything.
    m_showAll = true;
    FollowWindowSize();
    if (!m_renderer) return;
    SDL_Color c = ToSdl(clear);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

// A width or height of zero or less means no clipping rather than an empty area. The rectangle is
// kept in m_clip as well as given to SDL, because the rasteriser and CopyLayer do not go through
// the renderer.
void SdlBackend::SetClipRect(int x, int y, int w, int h) {
    m_clip = {x, y, w, h};
    if (!m_renderer) return;
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(m_renderer, &r);
}

// Affects what is drawn into the memory frame directly; text goes through SDL and still follows
// SetClipRect. Passing null ends the region and is accepted in every mode.
bool SdlBackend::SetClipRegion(const ClipRegion* region) {
    if (region && !m_surface) return false;
    m_region = region;
    return true;
}

// Describes where the rasteriser writes: the frame, or the layer while DrawIntoLayer is on. Both
// share one size and pitch, so the same clip fits either. With a region set, its bounding box
// replaces the clip rectangle. Needs a non-null m_surface, which the callers check.
RasterTarget SdlBackend::FrameTarget() const {
    RasterTarget target;
    target.pixels = m_intoLayer ? const_cast<uint8_t*>(m_layer.data())
                                : static_cast<uint8_t*>(m_surface->pixels);
    target.width = m_surface->w;
    target.height = m_surface->h;
    target.pitch = m_surface->pitch;
    target.clipX = m_clip.x;
    target.clipY = m_clip.y;
    target.clipW = m_clip.w;
    target.clipH = m_clip.h;
    if (m_region) {
        target.region = m_region;
        target.clipX = m_region->x0;
        target.clipY = m_region->y0;
        target.clipW = m_region->x1 - m_region->x0;
        target.clipH = m_region->y1 - m_region->y0;
    }
    return target;
}

bool SdlBackend::CapturePixels(const MeshView& drawing, const MeshView* beneath, int beneathCount,
                               int x0, int y0, int x1, int y1, const Color* background,
                               PixelSprite& out) {
    if (!m_surface || m_surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        out.Clear();
        return false;
    }
    return CaptureTriangles(drawing, beneath, beneathCount, x0, y0, x1, y1, background, out);
}

// Like DrawPixels, but hands the sprite's `settled` part to the rasteriser. False means there is
// no memory frame and nothing was drawn.
bool SdlBackend::DrawSettledPixels(const PixelSprite& sprite) {
    if (!m_surface || !m_renderer) return false;
    SDL_RenderFlush(m_renderer);
    DrawSprite(FrameTarget(), sprite, sprite.settled);
    return true;
}

// Turning the layer on keeps what it already holds; it is zeroed only when its size does not match
// the frame, as on first use. Turning it off keeps the contents for CopyLayer. A 540 by 1170 frame
// with a pitch of 2160 bytes needs 2,527,200 bytes.
bool SdlBackend::DrawIntoLayer(bool on) {
    if (!m_surface || !m_renderer) return false;
    if (on) {
        const size_t bytes = static_cast<size_t>(m_surface->pitch) * m_surface->h;
        if (m_layer.size() != bytes) m_layer.assign(bytes, 0);
    }
    SDL_RenderFlush(m_renderer);  // queued text goes to the frame
    m_intoLayer = on;
    return true;
}

// Overwrites frame pixels with the layer's, without blending. It refuses while drawing still goes
// into the layer, and when the layer is missing or of another size. The area is the region if one
// is set, else the clip rectangle, else the whole frame.
bool SdlBackend::CopyLayer() {
    const size_t pitch = m_surface ? static_cast<size_t>(m_surface->pitch) : 0;
    if (!m_surface || !m_renderer || m_intoLayer || m_layer.size() != pitch * m_surface->h)
        return false;
    SDL_RenderFlush(m_renderer);
    const int w = m_surface->w, h = m_surface->h;
    auto* frame = static_cast<uint8_t*>(m_surface->pixels);
    // Limits the area to the frame before computing offsets, so a clip that reaches outside cannot
    // read or write beyond the buffers.
    auto copy = [&](int y0, int y1, int x0, int x1) {
        y0 = std::max(y0, 0);
        y1 = std::min(y1, h);
        x0 = std::max(x0, 0);
        x1 = std::min(x1, w);
        if (x0 >= x1) return;
        for (int y = y0; y < y1; ++y) {
            const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(x0) * 4;
            std::memcpy(frame + at, m_layer.data() + at, static_cast<size_t>(x1 - x0) * 4);
        }
    };
    if (m_region) {
        const ClipRegion& r = *m_region;
        for (int row = 0; row < r.rows; ++row) {
            // Region rows are bands of 1 << rowShift pixel lines. With y0 = 10 and a shift of 3,
            // row 2 starts at 26 and ends at 34, or at y1 if that comes sooner. The row's ranges
            // are those from first[row] up to, but not including, first[row + 1].
            const int top = r.y0 + (row << r.rowShift);
            const int bottom = std::min(r.y1, top + (1 << r.rowShift));
            for (int k = r.first[row]; k < r.first[row + 1]; ++k)
                copy(top, bottom, r.ranges[k].x0, r.ranges[k].x1);
        }
    } else if (m_clip.w > 0 && m_clip.h > 0) {
        copy(m_clip.y, m_clip.y + m_clip.h, m_clip.x, m_clip.x + m_clip.w);
    } else {
        copy(0, h, 0, w);
    }
    return true;
}

void SdlBackend::DrawPixels(const PixelSprite& sprite) {
    if (!m_surface || !m_renderer) return;
    SDL_RenderFlush(m_renderer);  // queued text first, as drawn
    DrawSprite(FrameTarget(), sprite);
}

void SdlBackend::FillSpans(const PixelSprite::Span* spans, int count, Color color) {
    if (!m_surface || !m_renderer) return;
    SDL_RenderFlush(m_renderer);  // queued text first, as drawn
    // The qualifier is needed: inside the class the plain name means this method, which hides the
    // free function.
    Engine::FillSpans(FrameTarget(), spans, count, color);
}

// Memory frames go to our rasteriser. On a GPU window a single-colour rectangle becomes a plain
// fill, and other meshes are converted to SDL vertices and sent in runs of equal opacity.
void SdlBackend::DrawMesh(const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount) {
    if (!m_renderer || vertexCount <= 0 || indexCount <= 0) return;
    if (m_surface) {
        // Our own span filler writes straight into the surface; text queued on
        // the renderer goes first so the order stays as drawn.
        SDL_RenderFlush(m_renderer);
        RasterizeTriangles(FrameTarget(), vertices, vertexCount, indices, indexCount);
        return;
    }
    if (vertexCount == 4 && indexCount == 6 && FillIfOpaqueRect(vertices)) return;
    m_sdlVertices.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        m_sdlVertices[i].position = {vertices[i].position.x, vertices[i].position.y};
        m_sdlVertices[i].color = ToSdl(vertices[i].color);
        m_sdlVertices[i].tex_coord = {0.0f, 0.0f};
    }
    // Runs of opaque triangles are drawn without blending: the software renderer
    // then fills them straight into the target instead of through a blended copy
    // of each triangle's bounding box. The order of the triangles is kept.
    auto opaque = [&](int t) {
        for (int k = 0; k < 3; ++k) {
            int i = indices[t * 3 + k];
            if (i < 0 || i >= vertexCount || m_sdlVertices[i].color.a != 255) return false;
        }
        return true;
    };
    int triangles = indexCount / 3;
    int start = 0;
    // Groups neighbouring triangles of the same kind. Two opaque ones, a see-through one and
    // another opaque one make three calls: triangles 0 and 1, then 2, then 3.
    while (start < triangles) {
        bool runOpaque = opaque(start);
        int end = start + 1;
        while (end < triangles && opaque(end) == runOpaque)
            ++end;
        SDL_SetRenderDrawBlendMode(m_renderer,
                                   runOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(m_renderer, nullptr, m_sdlVertices.data(), vertexCount,
                           indices + start * 3, (end - start) * 3);
        start = end;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

// Returns true if it drew the quad, and false to leave it to the triangle path. DrawMesh calls it
// only with exactly four vertices.
bool SdlBackend::FillIfOpaqueRect(const Vertex* v) {
    // A one-colour opaque axis-aligned quad (backgrounds) is a plain fill, far
    // cheaper than blended triangles on the software renderer.
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    if (v[0].color.a < 1.0f) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // Each vertex must sit on a corner of the bounding box. Corners (0,0), (10,0), (10,5), (0,5)
    // pass as a 10 by 5 fill; with (9,5) in place of (10,5) the test fails, as 9 is neither 0 nor
    // 10.
    for (int i = 0; i < 4; ++i) {
        bool onX = v[i].position.x == x0 || v[i].position.x == x1;
        bool onY = v[i].position.y == y0 || v[i].position.y == y1;
        if (!onX || !onY) return false;
    }
    SDL_Color c = ToSdl(v[0].color);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(m_renderer, &r);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

// Opens a font on first use and keeps the result, null included. If the file found first cannot be
// opened, the default font is tried. m_fontMissingLogged limits the warnings to one per back end,
// since each new size would otherwise repeat them.
TTF_Font* SdlBackend::Font(int pointSize, bool bold) {
    if (!m_ttfInit) return nullptr;
    auto key = std::make_pair(pointSize, bold);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    std::string path = FindFont(bold);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
    if (!font && !path.empty()) {
        // A chosen file that is no font: say so, and draw text with the default one.
        const std::string fallback = FindDefaultFont(bold);
        if (!fallback.empty() && fallback != path) {
            if (!m_fontMissingLogged)
                Debug::LogWarning("Cannot open font " + path + ": " + TTF_GetError() +
                                  ": using the default font");
            m_fontMissingLogged = true;
            path = fallback;
            font = TTF_OpenFont(path.c_str(), pointSize);
        }
    }
    if (!font && !m_fontMissingLogged) {
        m_fontMissingLogged = true;
        Debug::LogWarning(path.empty() ? std::string("No DejaVu font found: text is not drawn "
                                                     "(set WOBBLE_FONT to a .ttf file)")
                                       : "Cannot open font " + path + ": " + TTF_GetError());
    }
    // Lines of a multi-line text are centred against each other inside the texture, whatever
    // alignment DrawText then uses to place the whole block.
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    m_fonts[key] = font;
    return font;
}

void SdlBackend::ClearTextCache() {
    for (auto& [key, t] : m_texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    m_texts.clear();
    m_lru.clear();
}

// Returns the cached texture or makes it, and null if any step fails. The pointer holds until the
// entry is evicted or the cache cleared, so use it before asking for another text.
SdlBackend::CachedText* SdlBackend::Text(const std::string& text, int pointSize, bool bold) {
    // The separator keeps the text apart from the size, so "a1" at size 2 and "a" at size 12 get
    // different keys. Colour is not in the key, as DrawText applies it when drawing.
    std::string key = text + '\x1f' + std::to_string(pointSize) + (bold ? "b" : "r");
    auto it = m_texts.find(key);
    if (it != m_texts.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
        return &it->second;
    }
    TTF_Font* font = Font(pointSize, bold);
    if (!font) return nullptr;
    // Rendered in white so that one texture can be tinted to any colour. A wrap width of 0 breaks
    // lines at newline characters alone.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s);
    CachedText entry{tex, s->w, s->h, {}};
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Makes room before the new entry goes in, so the cache holds at most kMaxCachedTexts
    // afterwards.
    while (m_texts.size() >= kMaxCachedTexts && !m_lru.empty()) {
        auto old = m_texts.find(m_lru.back());
        if (old != m_texts.end()) {
            SDL_DestroyTexture(old->second.texture);
            m_texts.erase(old);
        }
        m_lru.pop_back();
    }
    m_lru.push_front(key);
    entry.lru = m_lru.begin();
    return &(m_texts[key] = entry);
}

// Does nothing while the layer is being drawn: the renderer is tied to the frame's surface, so the
// text would end up in the frame instead.
void SdlBackend::DrawText(const TextDraw& text) {
    if (!m_renderer || text.text.empty() || m_intoLayer) return;
    // A pixel height of 20 gives 17.2, rounded to point size 17. MeasureText uses the same
    // formula, and the two must change together or measured widths will not fit the drawn text.
    int size = std::clamp(static_cast<int>(std::lround(text.pixelHeight * 0.86f)), 4, 400);
    CachedText* t = Text(text.text, size, text.bold);
    if (!t) return;
    SDL_Color c = ToSdl(text.color);
    // The texture is shared by every draw of this text, so tint and alpha are set again each time.
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    float x = text.position.x;
    if (text.align == TextAlign::Center) x -= t->w * 0.5f;
    if (text.align == TextAlign::Right) x -= static_cast<float>(t->w);
    float y = text.verticalCenter ? text.position.y - t->h * 0.5f : text.position.y;
    SDL_FRect dst{x, y, static_cast<float>(t->w), static_cast<float>(t->h)};
    SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
}

// Width of the widest line, and the line count times the font's line spacing. Without a font it
// estimates 0.55 of the height per byte: five bytes at height 20 give 55 by 20.
Vector2 SdlBackend::MeasureText(const std::string& text, float pixelHeight, bool bold) {
    int size = std::clamp(static_cast<int>(std::lround(pixelHeight * 0.86f)), 4, 400);
    TTF_Font* font = Font(size, bold);
    if (!font) return {0.55f * pixelHeight * static_cast<float>(text.size()), pixelHeight};
    int widest = 0, lines = 0;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text measures one line and "ab\n"
    // measures two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

// A GPU window presents its back buffer. An off-screen frame just has its queued text written out.
// A software window then also copies the frame, or the rectangles chosen by ShowOnly, to the
// window surface.
void SdlBackend::EndFrame() {
    if (!m_renderer) return;
    if (!m_surface) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    SDL_RenderFlush(m_renderer);
    if (!m_windowSurface) return;
    // Fetched anew each frame, because SDL replaces the window surface when the window changes
    // size.
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (!window) return;
    // Pixels are replaced, not blended, so the frame's alpha does not mix in what the window
    // showed before.
    SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
    // Copying the frame into the window surface converts every pixel (the window
    // keeps another layout): a frame that changed in a few places copies only those.
    const bool all = m_showAll || window->w != m_surface->w || window->h != m_surface->h;
    // ShowOnly counts for one frame; unless it is called again, the next EndFrame copies
    // everything.
    m_showAll = true;
    if (all) {
        SDL_Rect whole{0, 0, m_surface->w, m_surface->h};
        SDL_BlitSurface(m_surface, &whole, window, &whole);
        SDL_UpdateWindowSurface(m_window);
        return;
    }
    if (m_showRects.empty()) return;  // nothing changed: the window shows it already
    // A copy of each rectangle, because SDL_BlitSurface writes the clipped result back into its
    // destination rectangle. The stored ones must stay intact for the update call below.
    for (SDL_Rect r : m_showRects)
        SDL_BlitSurface(m_surface, &r, window, &r);
    SDL_UpdateWindowSurfaceRects(m_window, m_showRects.data(),
                                 static_cast<int>(m_showRects.size()));
}

// Turns the changed region into rectangles at once, so the region itself need not outlive the
// call. Null asks for the whole frame. With bands of 8 lines, x 10 to 20 in rows 0 and 1 becomes
// one rectangle 10 wide and 16 high; x 10 to 25 in row 2 starts a new one.
void SdlBackend::ShowOnly(const ClipRegion* changed) {
    if (!m_windowSurface || !m_surface) return;
    if (!changed) {
        m_showAll = true;
        return;
    }
    // Rows of the region, each range joined with the same range in the row above
    // while they line up (fewer, taller rectangles to convert and send). Ranges
    // run left to right, so the open rectangles are walked alongside them.
    m_showAll = false;
    m_showRects.clear();
    m_showOpen.clear();
    // Room for every range at once, in both row lists (they trade storage row by
    // row): a region no larger than one seen before allocates nothing.
    const size_t ranges =
        changed->rows > 0 && changed->first
            ? static_cast<size_t>(std::max(0, changed->first[changed->rows] - changed->first[0]))
            : 0;
    if (m_showRects.capacity() < ranges) m_showRects.reserve(ranges);
    for (std::vector<size_t>* list : {&m_showOpen, &m_showNext})
        if (list->capacity() < ranges) list->reserve(ranges);
    const SDL_Rect frame{0, 0, m_surface->w, m_surface->h};
    for (int row = 0; row < changed->rows; ++row) {
        const int y0 = changed->y0 + (row << changed->rowShift);
        const int y1 = std::min(changed->y1, y0 + (1 << changed->rowShift));
        m_showNext.clear();
        size_t open = 0;
        for (int i = changed->first[row]; i < changed->first[row + 1]; ++i) {
            const ClipRegion::Range& range = changed->ranges[i];
            const SDL_Rect r{range.x0, y0, range.x1 - range.x0, y1 - y0};
            SDL_Rect clipped;
            if (!SDL_IntersectRect(&r, &frame, &clipped)) continue;
            // Passes over rectangles from the row above that start left of this range. As ranges
            // run left to right, later ones cannot match those either.
            while (open < m_showOpen.size() && m_showRects[m_showOpen[open]].x < clipped.x)
                ++open;
            if (open < m_showOpen.size()) {
                SDL_Rect& a = m_showRects[m_showOpen[open]];
                // Grown only on an exact match of left edge and width, and only if it ends where
                // this row begins.
                if (a.x == clipped.x && a.w == clipped.w && a.y + a.h == clipped.y) {
                    a.h += clipped.h;
                    m_showNext.push_back(m_showOpen[open++]);
                    continue;
                }
            }
            m_showNext.push_back(m_showRects.size());
            m_showRects.push_back(clipped);
        }
        // The rectangles that reached this row become the ones the next row may extend. A row
        // without ranges leaves the list empty, so nothing is joined across a gap.
        m_showOpen.swap(m_showNext);
    }
}

bool SdlBackend::ReadPixels(Image& out) {
    // A GPU window's back buffer is undefined after presenting; screenshots of such
    // a run are drawn off-screen instead. Memory frames keep their pixels.
    if (!m_surface || !m_renderer) return false;
    Vector2Int size = DrawableSize();
    out.width = size.x;
    out.height = size.y;
    out.pixels.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                             size.x * 4) != 0) {
        Debug::LogError(std::string("Reading pixels failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Reads the window surface itself, after EndFrame's conversion, where ReadPixels reads the memory
// frame before it. The result is converted to RGBA.
bool SdlBackend::ReadShown(Image& out) {
    SDL_Surface* window = m_windowSurface && m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!window) return false;
    out.width = window->w;
    out.height = window->h;
    out.pixels.assign(static_cast<size_t>(window->w) * window->h * 4, 0);
    return SDL_ConvertPixels(window->w, window->h, window->format->format, window->pixels,
                             window->pitch, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                             window->w * 4) == 0;
}

// New fingers get one more than the highest number in use, starting from 1. With fingers 1 and 2
// down, lifting 1 and touching again gives 3; once all are lifted, numbering starts at 1 again.
int SdlBackend::FingerId(SDL_FingerID finger) {
    auto it = m_fingers.find(finger);
    if (it != m_fingers.end()) return it->second;
    int id = 1;
    for (auto& [f, used] : m_fingers)
        id = std::max(id, used + 1);
    m_fingers[finger] = id;
    return id;
}

// Empties SDL's queue and appends the events the engine knows. A `continue` inside the switch
// drops an event, while a `break` leads to the push at the end. Mouse and touch positions are both
// in window units.
void SdlBackend::PollInput(std::vector<RawInputEvent>& out) {
    if (m_offscreen || !m_videoInit) return;
    SDL_Event e;
    int ww = 1, wh = 1;
    if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
    while (SDL_PollEvent(&e)) {
        RawInputEvent r;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                r.type = RawInputType::Quit;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                r.type = RawInputType::FocusLost;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                r.type = RawInputType::FocusGained;
                break;
            case SDL_WINDOWEVENT:
                // The window may have lost what it showed: show the whole frame again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m_showAll = true;
                // Hidden also covers a browser tab that is no longer shown.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    r.type = RawInputType::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_SHOWN)
                    r.type = RawInputType::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    r.type = RawInputType::Resized;
                else
                    continue;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events SDL makes up from a touch are dropped, since the finger events
                // below already report it. Buttons other than the left one are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    continue;
                r.type = e.type == SDL_MOUSEBUTTONDOWN ? RawInputType::PointerDown
                                                       : RawInputType::PointerUp;
                r.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                r.type = RawInputType::PointerMove;
                r.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is left out, so one press gives one KeyDown.
                if (e.key.repeat) continue;
                r.type = e.type == SDL_KEYDOWN ? RawInputType::KeyDown : RawInputType::KeyUp;
                r.key = static_cast<int>(ToKeyCode(e.key.keysym.sym));
                if (r.key == 0) continue;
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                r.type = RawInputType::Wheel;
                r.position = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                // SDL marks reversed ("natural") scrolling this way; negating both axes gives the
                // same sign for the same wheel movement.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    r.position = {-r.position.x, -r.position.y};
                break;
            case SDL_TEXTINPUT:
                r.type = RawInputType::TextInput;
                r.text = e.text.text;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                r.type = e.type == SDL_FINGERDOWN ? RawInputType::PointerDown
                         : e.type == SDL_FINGERUP ? RawInputType::PointerUp
                                                  : RawInputType::PointerMove;
                r.pointerId = FingerId(e.tfinger.fingerId);
                // SDL reports touches as fractions of the window, so 0.5 across a 540 wide window
                // becomes 270, in line with mouse positions.
                r.position = {e.tfinger.x * static_cast<float>(ww),
                              e.tfinger.y * static_cast<float>(wh)};
                // Freed after the number was looked up, so the release carries the same pointer
                // number as its press.
                if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
                break;
            default:
                continue;
        }
        out.push_back(r);
    }
}

// Holds the choice for windows made later; CreateWindowBackend reads it when it runs, so
// SetWindowDrawing does not affect a window already created.
WindowDrawing& ChosenDrawing() {
    static WindowDrawing drawing = WindowDrawing::Auto;
    return drawing;
}
}  // namespace

// Accepts the exact lower-case words. Any other text returns false and leaves `out` as it was.
bool ParseWindowDrawing(const std::string& text, WindowDrawing& out) {
    if (text == "auto")
        out = WindowDrawing::Auto;
    else if (text == "gpu")
        out = WindowDrawing::Gpu;
    else if (text == "software")
        out = WindowDrawing::Software;
    else
        return false;
    return true;
}

void SetWindowDrawing(WindowDrawing drawing) {
    ChosenDrawing() = drawing;
}

// Looks for known software renderers anywhere in the name, ignoring case, since drivers add
// versions and details around it. An empty name gives false.
bool IsSoftwareGlRenderer(const std::string& rendererName) {
    std::string name = rendererName;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

std::unique_ptr<RenderBackend> CreateWindowBackend() {
    // The size given here is a starting value; the window itself opens at the size in the
    // WindowConfig passed to CreateWindow.
    return std::make_unique<SdlBackend>(false, 540, 1170, ChosenDrawing());
}

// False when no software-path window is open, or when its surface cannot be read.
bool ReadShownWindow(Image& out) {
    return g_softwareWindow && g_softwareWindow->ReadShown(out);
}

std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height) {
    return std::make_unique<SdlBackend>(true, std::max(1, width), std::max(1, height));
}

void InstallScreenshotSupport() {
    Rendering::SetOffscreenFactory([](int w, int h) { return CreateOffscreenBackend(w, h); });
    // Off-screen pictures can include the developer overlay, so its host is set up along with
    // them.
    InstallGuiHost();
}

void InstallGuiHost() {
#ifdef WOBBLE_HAS_IMGUI
    // A host already installed is kept, so calling this repeatedly is harmless.
    if (!ImmediateGuiDrawers::host()) ImmediateGuiDrawers::InstallHost(CreateImGuiHost());
#endif
}

// Any other kind of back end gives an empty record, and the overlay skips drawing when there is no
// renderer in it.
NativeRenderer NativeRendererOf(RenderBackend& backend) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    return sdl ? sdl->Native() : NativeRenderer{};
}

}  // namespace Engine::Sdl
