#pragma once
// The short, fixed list of functions a drawing platform provides. Everything above
// it (cameras, renderers, sorting, input mapping) is shared; a back end only turns
// pixel-space triangles and text into an image and reports raw window events.
//   Vertex, TextDraw, Image     what crosses the boundary
//   PixelSprite                 a drawing kept as the pixels it gives
//   ClipRegion                  a clip made of many rectangles on rows of one height
//   RawInputEvent               window-level events, in window pixels
//   RenderBackend               the interface (with an optional layer beneath the frame)
//   NullRenderBackend           headless default: draws nothing, costs nothing

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace Engine {

// One vertex in drawable pixels (origin top-left, y down) with its colour.
struct Vertex {
    Vector2 position;
    Color color;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextDraw {
    std::string text;           // UTF-8, may hold '\n'
    Vector2 position;           // drawable pixels of the anchor point
    float pixelHeight = 16.0f;  // line height in drawable pixels
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool verticalCenter = true;  // anchor is the vertical middle (else the top)
};

// RGBA, 8 bits per channel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    Color At(int x, int y) const;
    // Writes a PNG; false (and an error logged) when the file cannot be written.
    bool WritePng(const std::string& path) const;
};

// Triangles to draw (three indices each), as DrawMesh takes them.
struct MeshView {
    const Vertex* vertices = nullptr;
    int vertexCount = 0;
    const int* indices = nullptr;
    int indexCount = 0;
};

// The pixels a drawing gives, in the back end's own pixel layout, as runs along
// rows. Copying it is the same as drawing it again where its pixels do not depend
// on what lies beneath (it covers them opaquely, or blends over its own opaque
// parts), or, when `overBackground`, where it lies straight on the background it
// was captured over.
struct PixelSprite {
    struct Span {
        int x, y, length;
        uint32_t first;  // index of its first pixel in `pixels`
    };
    std::vector<uint32_t> pixels;
    std::vector<Span> spans;  // top to bottom
    bool overBackground = false;
    // When `overBackground`, the same pixels split in two: those whose colour no
    // longer depends on what lies beneath (`settled`, copied wherever it lies) and
    // the runs that blend with it (`blended`, drawn again over what is there now).
    std::vector<Span> settled, blended;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it covers (x1, y1 exclusive)
    void Clear() {
        pixels.clear();
        spans.clear();
        settled.clear();
        blended.clear();
        overBackground = false;
        x0 = y0 = x1 = y1 = 0;
    }
};

// A clip of many rectangles sharing a grid of rows (the parts of a frame that
// changed): row r covers drawable pixels y0 + r * 2^rowShift up to the next row
// (and up to `bounds`), and within it the x ranges ranges[first[r]] up to
// ranges[first[r + 1]], left to right, apart, each end exclusive.
struct ClipRegion {
    struct Range {
        int x0, x1;
    };
    int y0 = 0;
    int rowShift = 0;  // rows are 2^rowShift pixels high
    int rows = 0;
    const int* first = nullptr;  // rows + 1 entries
    const Range* ranges = nullptr;
    int x0 = 0, x1 = 0, y1 = 0;  // the bounds (y0 above is the top)
};

enum class RawInputType {
    PointerDown,
    PointerMove,
    PointerUp,
    FocusLost,
    FocusGained,
    Quit,
    Resized,
    KeyDown,
    KeyUp,
    TextInput,  // typed text (after the keyboard layout), for text fields
    Wheel,      // the mouse wheel turned (notches in `position`), for scrolling overlays
};

struct RawInputEvent {
    RawInputType type = RawInputType::PointerMove;
    int pointerId = 0;  // 0 for the mouse, 1 + finger index for touches
    Vector2 position;   // window pixels (origin top-left), as the platform reports;
                        // Wheel: notches turned, y positive away from the user
    int key = 0;        // KeyDown / KeyUp: an Engine::KeyCode value (0: a key we do not name)
    std::string text;   // TextInput: UTF-8
};

struct WindowConfig {
    std::string title;  // the window caption (the product name when empty)
    int width = 540;    // window size in screen coordinates
    int height = 1170;
    bool resizable = true;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Opens the window (or the off-screen surface); false with `error` filled when
    // the platform cannot (no display, no driver).
    virtual bool CreateWindow(const WindowConfig& config, std::string& error) = 0;
    // Size of the drawing area in pixels (larger than the window on high-DPI screens).
    virtual Vector2Int DrawableSize() const = 0;
    // Resizes the window (screen coordinates) or the off-screen frame (pixels), as
    // a player dragging the window's edge would; the next frame follows. False when
    // this back end cannot.
    virtual bool Resize(int width, int height) {
        (void)width, (void)height;
        return false;
    }
    // Drawable pixels per window pixel (1 unless high-DPI).
    virtual float PixelScale() const = 0;
    // Starts a frame: the whole drawable area is cleared to `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // Limits the following draws to a rectangle of drawable pixels (w <= 0: none).
    virtual void SetClipRect(int x, int y, int w, int h) = 0;
    // Limits the following meshes and kept pixels to a region instead (nullptr:
    // back to the clip rectangle); no text is drawn while one is set. False when
    // this back end cannot, and nothing changes then. The region is read until
    // the call that ends it.
    virtual bool SetClipRegion(const ClipRegion* region) {
        (void)region;
        return false;
    }
    // Draws triangles (three indices each) with per-vertex colour, alpha-blended.
    virtual void DrawMesh(const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount) = 0;
    // Draws one text run.
    virtual void DrawText(const TextDraw& text) = 0;
    // Width and height in drawable pixels that `DrawText` would cover.
    virtual Vector2 MeasureText(const std::string& text, float pixelHeight, bool bold) = 0;
    // Ends the frame and shows it (windowed) or keeps it for ReadPixels (off-screen).
    virtual void EndFrame() = 0;
    // The last finished frame; false when this back end keeps no image.
    virtual bool ReadPixels(Image& out) = 0;
    // Appends the events that arrived since the last call.
    virtual void PollInput(std::vector<RawInputEvent>& out) = 0;
    // False for back ends that draw nothing, so the frame skips building geometry.
    virtual bool Draws() const { return true; }
    // True when the image persists from one frame to the next and every draw is
    // exact within any clip rectangle (memory frames): a frame may then skip
    // BeginFrame and redraw only the rectangles that changed.
    virtual bool KeepsFrame() const { return false; }
    // Draws `drawing` into `out` instead of the frame, over the pixel box x0..x1,
    // y0..y1 (x1, y1 exclusive): the pixels it touches, each exactly as DrawMesh
    // would give it, over an opaque `background` when given and the `beneath`
    // drawings drawn on that first. False (and `out` empty) when some pixel would
    // depend on what lies beneath and no background is given, or when this back
    // end cannot (only back ends that keep their frame can).
    virtual bool CapturePixels(const MeshView& drawing, const MeshView* beneath, int beneathCount,
                               int x0, int y0, int x1, int y1, const Color* background,
                               PixelSprite& out) {
        (void)drawing, (void)beneath, (void)beneathCount;
        (void)x0, (void)y0, (void)x1, (void)y1, (void)background;
        out.Clear();
        return false;
    }
    // The only parts of the frame drawn since it was last shown (nullptr: all of it),
    // for the next EndFrame: a back end that shows its kept frame by copying it (a
    // window surface) then copies and shows only those. BeginFrame shows all again.
    // The region is read before this returns.
    virtual void ShowOnly(const ClipRegion* changed) { (void)changed; }
    // Copies a sprite made by CapturePixels into the frame, within the clip rectangle.
    virtual void DrawPixels(const PixelSprite& sprite) { (void)sprite; }
    // Whether FillSpans draws (asked before a drawing is made of runs of pixels).
    virtual bool FillsSpans() const { return false; }
    // Blends one colour over the pixels of runs (drawable pixels, top to bottom),
    // within the clip rectangle or region: each pixel exactly as DrawMesh would
    // blend a triangle of that colour all over that covers it. Only back ends
    // whose FillsSpans() is true draw anything.
    virtual void FillSpans(const PixelSprite::Span* spans, int count, Color color) {
        (void)spans, (void)count, (void)color;
    }
    // Copies only the sprite's settled pixels (see PixelSprite); false when this
    // back end cannot, and nothing is drawn then.
    virtual bool DrawSettledPixels(const PixelSprite& sprite) {
        (void)sprite;
        return false;
    }
    // The layer: a second frame-sized image kept from frame to frame (made with the
    // frame, dropped when it is resized), for what lies beneath drawings that change
    // every frame. With `on`, the following meshes and kept pixels go into the layer
    // instead of the frame (no text is drawn there); false when this back end keeps
    // no layer, and nothing changes then.
    virtual bool DrawIntoLayer(bool on) {
        (void)on;
        return false;
    }
    // Copies the layer into the frame within the clip region, else the clip
    // rectangle; false (nothing copied) when there is no layer of the frame's size.
    virtual bool CopyLayer() { return false; }
};

class NullRenderBackend final : public RenderBackend {
public:
    bool CreateWindow(const WindowConfig& config, std::string&) override {
        m_size = {config.width, config.height};
        return true;
    }
    bool Resize(int width, int height) override {
        m_size = {width, height};
        return width > 0 && height > 0;
    }
    Vector2Int DrawableSize() const override { return m_size; }
    float PixelScale() const override { return 1.0f; }
    void BeginFrame(Color) override {}
    void SetClipRect(int, int, int, int) override {}
    void DrawMesh(const Vertex*, int, const int*, int) override {}
    void DrawText(const TextDraw&) override {}
    Vector2 MeasureText(const std::string& text, float pixelHeight, bool) override {
        return {0.55f * pixelHeight * static_cast<float>(text.size()), pixelHeight};
    }
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }
    void PollInput(std::vector<RawInputEvent>&) override {}
    bool Draws() const override { return false; }

private:
    Vector2Int m_size{540, 1170};
};

}  // namespace Engine
