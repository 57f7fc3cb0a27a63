#include "engine/rendering.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <typeinfo>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/placed_looks.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Engine {
namespace {
// The boxes of a camera's drawings so far this frame, side by side in memory: the
// frame asks of them which lie beneath a drawing, and which reach the region.
struct DrawnBox {
    int x0, y0, x1, y1;
    uint64_t key;
    const Renderer* renderer;
    bool hasText;
};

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
    // Retained drawing.
    bool retained = true;
    uint64_t frame = 0;         // retained frames drawn
    bool overlayDrawn = false;  // an immediate-mode overlay was drawn last frame
    uint64_t lastStamp = 0;     // view and back end of the last retained frame (0: none)
    const RenderBackend* lastBackend = nullptr;
    std::vector<Renderer*> lastDrawn;  // what the last retained frame drew
    std::vector<Renderer*> drawn;
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> dirty;      // changed boxes (all of them, or those beneath the split)
    std::vector<Box> dirtyOver;  // changed boxes of the fleeting tail and later cameras
    std::vector<Box> forgotten;  // boxes of renderers gone since the last frame
    // The layer: the first camera's background and drawings before its trailing
    // run of fleeting ones (the split), kept by the back end across frames.
    bool layerFresh = false;          // it holds what the last frame had beneath the split
    int lastSplitOrder = 0x7fffffff;  // the draw-order place of the last frame's split
    // Changed tiles as bits along rows of tiles ([0] beneath the split, [1] above).
    std::vector<uint64_t> tileBits[2];
    std::vector<uint64_t> regionBits;    // the region's tiles, the same way
    int tileWords = 0;                   // words per row of tiles
    int regionRow0 = 0, regionRow1 = 0;  // its rows of tiles with a change
    std::vector<Box> rects;
    // The changed tiles as one clip region.
    ClipRegion region;
    std::vector<int> regionFirst;
    std::vector<ClipRegion::Range> regionRanges;
    // A kept drawing's blended pixels inside the region, one row at a time.
    ClipRegion blendedRegion;
    std::vector<int> blendedFirst;
    std::vector<ClipRegion::Range> blendedRanges;
    int tileCols = 0, tileRows = 0;
    ViewRect tileView;
    std::vector<Box> drawnBelow;
    std::vector<DrawnBox> before;  // see BeneathOf
    // Faces and sprouts, for the back end drawn into last: a couple of thousand
    // looks in two megabytes of pixels hold a busy board's recurring ones.
    PlacedLooks looks{2048, size_t{1} << 19, size_t{1} << 15};
    // Splash shapes, for any back end: only which pixels they cover counts.
    PlacedLooks shapes{2048, 0, size_t{1} << 14};
    RenderCache placedAside;  // a placed look drawn for the first time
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
    // Only an overlay on screen gets presses, keys and text: one that opens later
    // must not replay what happened before it showed.
    ImmediateGuiHost* host = ImmediateGuiDrawers::host();
    ImmediateGuiHost* gui = host && ImmediateGuiDrawers::Internal::Active() ? host : nullptr;
    for (const RawInputEvent& e : s.raw) {
        switch (e.type) {
            case RawInputType::KeyDown:
            case RawInputType::KeyUp:
                if (gui) gui->Feed(e);
                if (!gui || !gui->WantsKeyboard() || e.type == RawInputType::KeyUp)
                    Input::Internal::FeedKey(static_cast<KeyCode>(e.key),
                                             e.type == RawInputType::KeyDown);
                break;
            case RawInputType::TextInput:
            case RawInputType::Wheel:
                if (gui) gui->Feed(e);
                break;
            case RawInputType::PointerDown:
            case RawInputType::PointerMove:
            case RawInputType::PointerUp: {
                float scale = s.backend->PixelScale();
                float px = e.position.x * scale - static_cast<float>(s.view.x);
                float py = e.position.y * scale - static_cast<float>(s.view.y);
                Vector2 screen{px, static_cast<float>(s.view.height) - py};
                if (gui || (host && e.type == RawInputType::PointerMove)) {
                    RawInputEvent inView = e;
                    inView.position = {px, py};
                    host->Feed(inView);
                }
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

// ---- retained drawing ----
// Changed pixels are gathered on tiles of 8 x 8: smaller tiles redraw less around
// a change (a mid-cascade frame measured cheaper than with 16 x 16), at the cost of
// more rectangles where the frame falls back to drawing them one by one.
constexpr int kTileShift = 3;
constexpr int kTile = 1 << kTileShift;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The smallest and largest x and y of points, as std::min and std::max from 1e30
// and -1e30 would give them (a NaN is passed over): kept as the least of (x, y,
// -x, -y), so that one minimum takes all four at once.
class BoxOf {
public:
#if defined(__SSE2__)
    void Add(Vector2 p) {
        double both;
        std::memcpy(&both, &p, sizeof both);
        const __m128 xy = _mm_castpd_ps(_mm_set_sd(both));
        const __m128 v = _mm_xor_ps(_mm_movelh_ps(xy, xy), _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f));
        m_low = _mm_min_ps(v, m_low);  // v where v < least, else least
    }
    float x0() const {
        return Lane(0);
    }
    float y0() const {
        return Lane(1);
    }
    float x1() const {
        return -Lane(2);
    }
    float y1() const {
        return -Lane(3);
    }

private:
    float Lane(int i) const {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, m_low);
        return lanes[i];
    }
    __m128 m_low = _mm_set1_ps(1e30f);
#else
    void Add(Vector2 p) {
        m_x0 = std::min(m_x0, p.x);
        m_y0 = std::min(m_y0, p.y);
        m_x1 = std::max(m_x1, p.x);
        m_y1 = std::max(m_y1, p.y);
    }
    float x0() const {
        return m_x0;
    }
    float y0() const {
        return m_y0;
    }
    float x1() const {
        return m_x1;
    }
    float y1() const {
        return m_y1;
    }

private:
    float m_x0 = 1e30f, m_y0 = 1e30f, m_x1 = -1e30f, m_y1 = -1e30f;
#endif
};

void ComputeBox(RenderCache& c, RenderBackend& backend, const ViewRect& view) {
    const Vertex* vertices = c.vertices.data();
    const unsigned vertexCount = static_cast<unsigned>(c.vertices.size());
    BoxOf box;
    for (unsigned i = 0; i < vertexCount; ++i)
        box.Add(vertices[i].position);
    float x0 = box.x0(), y0 = box.y0(), x1 = box.x1(), y1 = box.y1();
    // A shape's box is its pixels': what a margin below adds is spare.
    for (const RenderCache::Shape& shape : c.shapes) {
        x0 = std::min(x0, static_cast<float>(shape.x0));
        y0 = std::min(y0, static_cast<float>(shape.y0));
        x1 = std::max(x1, static_cast<float>(shape.x1));
        y1 = std::max(y1, static_cast<float>(shape.y1));
    }
    for (const RenderCache::Text& t : c.texts) {
        Vector2 size = backend.MeasureText(t.draw.text, t.draw.pixelHeight, t.draw.bold);
        float left = t.draw.position.x - (t.draw.align == TextAlign::Center  ? size.x * 0.5f
                                          : t.draw.align == TextAlign::Right ? size.x
                                                                             : 0.0f);
        float top = t.draw.verticalCenter ? t.draw.position.y - size.y * 0.5f : t.draw.position.y;
        // The rendered run may reach a little past its measured size (glyph
        // overhangs, wrapping): a margin of a quarter line all round.
        float margin = 0.25f * t.draw.pixelHeight + 2.0f;
        x0 = std::min(x0, left - margin);
        y0 = std::min(y0, top - margin);
        x1 = std::max(x1, left + size.x + margin);
        y1 = std::max(y1, top + size.y + margin);
    }
    if (!(x1 >= x0) || !(y1 >= y0)) {
        c.x0 = c.y0 = c.x1 = c.y1 = 0;
        return;
    }
    // A pixel of margin: sampling at pixel centres never reaches past it.
    auto clampi = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    c.x0 = clampi(std::floor(x0) - 1, view.x, view.x + view.width);
    c.y0 = clampi(std::floor(y0) - 1, view.y, view.y + view.height);
    c.x1 = clampi(std::ceil(x1) + 2, view.x, view.x + view.width);
    c.y1 = clampi(std::ceil(y1) + 2, view.y, view.y + view.height);
    // Runs of a few triangles, each with its own box.
    constexpr size_t kRun = 3 * 12;
    const int* indices = c.indices.data();
    const size_t indexCount = c.indices.size();
    for (size_t first = 0; first < indexCount; first += kRun) {
        size_t count = std::min(kRun, indexCount - first);
        BoxOf run;
        for (size_t i = first; i < first + count; ++i) {
            const unsigned v = static_cast<unsigned>(indices[i]);
            if (v < vertexCount) run.Add(vertices[v].position);
        }
        float rx0 = run.x0(), ry0 = run.y0(), rx1 = run.x1(), ry1 = run.y1();
        if (!(rx1 >= rx0) || !(ry1 >= ry0)) continue;
        c.runs.push_back({first, count, clampi(std::floor(rx0) - 1, view.x, view.x + view.width),
                          clampi(std::floor(ry0) - 1, view.y, view.y + view.height),
                          clampi(std::ceil(rx1) + 2, view.x, view.x + view.width),
                          clampi(std::ceil(ry1) + 2, view.y, view.y + view.height)});
    }
}

// `over`: the change lies only above the split (in no pixel of the layer).
void MarkDirty(const RenderCache& c, bool over = false) {
    if (c.empty()) return;
    RenderState& s = S();
    std::vector<RenderState::Box>& dirty = over ? s.dirtyOver : s.dirty;
    if (!c.texts.empty() || c.runs.empty()) {
        dirty.push_back({c.x0, c.y0, c.x1, c.y1});
        return;
    }
    for (const RenderCache::Run& r : c.runs)
        if (r.x1 > r.x0 && r.y1 > r.y0) dirty.push_back({r.x0, r.y0, r.x1, r.y1});
}

// Changed tiles, one bit each along rows of tiles: those beneath the split
// (kBeneath) and those above it (kAbove) apart.
constexpr uint8_t kBeneath = 1, kAbove = 2, kChanged = kBeneath | kAbove;

// Bits a..b (inclusive) of one word: a and b within 0..63.
inline uint64_t BitSpan(int a, int b) {
    return (~0ull >> (63 - b)) & (~0ull << a);
}

// The next run of set bits in a row of `cols` bits from `from` on: false when none.
bool NextRun(const uint64_t* row, int cols, int from, int& start, int& end) {
    const int words = (cols + 63) >> 6;
    int w = from >> 6;
    if (w >= words) return false;
    uint64_t bits = row[w] & (~0ull << (from & 63));
    while (!bits) {
        if (++w >= words) return false;
        bits = row[w];
    }
    start = (w << 6) + __builtin_ctzll(bits);
    if (start >= cols) return false;
    uint64_t clear = ~row[w] & (~0ull << (start & 63));
    while (!clear) {
        if (++w >= words) {
            end = cols;
            return true;
        }
        clear = ~row[w];
    }
    end = std::min(cols, (w << 6) + __builtin_ctzll(clear));
    return true;
}

// Dirty boxes -> tile bits (see kBeneath).
void MarkTiles(const ViewRect& view) {
    RenderState& s = S();
    const int cols = (view.width + kTile - 1) / kTile, rows = (view.height + kTile - 1) / kTile;
    const int words = (cols + 63) >> 6;
    s.tileCols = cols;
    s.tileRows = rows;
    s.tileWords = words;
    s.tileView = view;
    for (std::vector<uint64_t>& bits : s.tileBits)
        bits.assign(static_cast<size_t>(rows) * words, 0);
    for (int side = 0; side < 2; ++side) {
        uint64_t* bits = s.tileBits[side].data();
        for (const RenderState::Box& b : side == 0 ? s.dirty : s.dirtyOver) {
            const int tx0 = std::max(0, (b.x0 - view.x) / kTile);
            const int ty0 = std::max(0, (b.y0 - view.y) / kTile);
            const int tx1 = std::min(cols - 1, (b.x1 - 1 - view.x) / kTile);
            const int ty1 = std::min(rows - 1, (b.y1 - 1 - view.y) / kTile);
            if (tx0 > tx1) continue;
            for (int ty = ty0; ty <= ty1; ++ty) {
                uint64_t* row = bits + static_cast<size_t>(ty) * words;
                for (int w = tx0 >> 6; w <= tx1 >> 6; ++w)
                    row[w] |= BitSpan(w == tx0 >> 6 ? tx0 & 63 : 0, w == tx1 >> 6 ? tx1 & 63 : 63);
            }
        }
    }
}

// The tiles of `mask` as one row of bits per row of tiles (into s.regionBits).
void SelectTiles(uint8_t mask) {
    RenderState& s = S();
    const std::vector<uint64_t>& beneath = s.tileBits[0];
    const std::vector<uint64_t>& above = s.tileBits[1];
    s.regionBits.resize(beneath.size());
    for (size_t i = 0; i < beneath.size(); ++i)
        s.regionBits[i] = ((mask & kBeneath) ? beneath[i] : 0) | ((mask & kAbove) ? above[i] : 0);
}

// The area the tiles of `mask` cover; with `rects`, also a few rectangles along
// them (runs of them per row, joined with the row below when they span the same
// columns), for frames drawn one rectangle at a time.
long TileArea(const ViewRect& view, bool rects, uint8_t mask) {
    RenderState& s = S();
    SelectTiles(mask);
    const int cols = s.tileCols, rows = s.tileRows, words = s.tileWords;
    s.rects.clear();
    size_t rowStart = 0;  // first rectangle of the previous row
    long area = 0;
    for (int ty = 0; ty < rows; ++ty) {
        const uint64_t* row = s.regionBits.data() + static_cast<size_t>(ty) * words;
        size_t thisRow = s.rects.size();
        int start = 0, end = 0;
        for (int tx = 0; NextRun(row, cols, tx, start, end); tx = end) {
            RenderState::Box r{view.x + start * kTile, view.y + ty * kTile,
                               std::min(view.x + view.width, view.x + end * kTile),
                               std::min(view.y + view.height, view.y + (ty + 1) * kTile)};
            area += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
            if (!rects) continue;
            bool joined = false;
            for (size_t k = rowStart; k < thisRow; ++k)
                if (s.rects[k].x0 == r.x0 && s.rects[k].x1 == r.x1 && s.rects[k].y1 == r.y0) {
                    s.rects[k].y1 = r.y1;
                    joined = true;
                    break;
                }
            if (!joined) s.rects.push_back(r);
        }
        // Rectangles that grew into this row stay reachable for the next one.
        rowStart = 0;
    }
    return area;
}

// The tiles of `mask` MarkTiles marked, as one clip region (runs of tiles per row
// of tiles), kept for TouchesRegion too; answers the area they cover.
long BuildRegion(const ViewRect& view, uint8_t mask) {
    RenderState& s = S();
    SelectTiles(mask);
    const int cols = s.tileCols, rows = s.tileRows, words = s.tileWords;
    s.regionFirst.clear();
    s.regionRanges.clear();
    int x0 = view.x + view.width, x1 = view.x, firstRow = -1, lastRow = -1;
    long area = 0;
    for (int ty = 0; ty < rows; ++ty) {
        s.regionFirst.push_back(static_cast<int>(s.regionRanges.size()));
        const uint64_t* row = s.regionBits.data() + static_cast<size_t>(ty) * words;
        const int height = std::min(kTile, view.y + view.height - (view.y + ty * kTile));
        int start = 0, end = 0;
        for (int tx = 0; NextRun(row, cols, tx, start, end); tx = end) {
            ClipRegion::Range r{view.x + start * kTile,
                                std::min(view.x + view.width, view.x + end * kTile)};
            s.regionRanges.push_back(r);
            area += static_cast<long>(r.x1 - r.x0) * height;
            x0 = std::min(x0, r.x0);
            x1 = std::max(x1, r.x1);
            if (firstRow < 0) firstRow = ty;
            lastRow = ty;
        }
    }
    s.regionFirst.push_back(static_cast<int>(s.regionRanges.size()));
    // From the first row of tiles with a change to the last.
    ClipRegion& region = s.region;
    s.regionRow0 = firstRow < 0 ? 0 : firstRow;
    s.regionRow1 = firstRow < 0 ? 0 : lastRow + 1;
    if (firstRow < 0) firstRow = lastRow = 0;
    region.y0 = view.y + firstRow * kTile;
    region.rowShift = kTileShift;
    region.rows = lastRow - firstRow + 1;
    region.first = s.regionFirst.data() + firstRow;
    region.ranges = s.regionRanges.data();
    region.x0 = x0;
    region.x1 = std::max(x0, x1);
    region.y1 = std::min(view.y + view.height, view.y + (lastRow + 1) * kTile);
    return area;
}

// Whether the box x0..x1, y0..y1 (exclusive ends) reaches a tile of the region.
bool TouchesRegion(int x0, int y0, int x1, int y1) {
    const RenderState& s = S();
    const ViewRect& v = s.tileView;
    x0 = std::max(x0, v.x);
    y0 = std::max(y0, v.y);
    x1 = std::min(x1, v.x + v.width);
    y1 = std::min(y1, v.y + v.height);
    if (x0 >= x1 || y0 >= y1) return false;
    const int tx0 = (x0 - v.x) / kTile, tx1 = (x1 - 1 - v.x) / kTile;
    const int ty0 = std::max(s.regionRow0, (y0 - v.y) / kTile);
    const int ty1 = std::min(s.regionRow1 - 1, (y1 - 1 - v.y) / kTile);
    const int w0 = tx0 >> 6, w1 = tx1 >> 6;
    const uint64_t first = BitSpan(tx0 & 63, w0 == w1 ? tx1 & 63 : 63);
    const uint64_t last = BitSpan(0, tx1 & 63);
    for (int ty = ty0; ty <= ty1; ++ty) {
        const uint64_t* row = s.regionBits.data() + static_cast<size_t>(ty) * s.tileWords;
        if (row[w0] & first) return true;
        for (int w = w0 + 1; w <= w1; ++w)
            if (row[w] & (w == w1 ? last : ~0ull)) return true;
    }
    return false;
}

// The runs of a kept drawing's pixels that blend with what lies beneath, cut to
// the region, as a region of one-pixel rows; false when none are left.
bool BuildBlendedRegion(const PixelSprite& sprite) {
    RenderState& s = S();
    const ClipRegion& r = s.region;
    s.blendedFirst.clear();
    s.blendedRanges.clear();
    int top = 0, x0 = 0, x1 = 0;
    bool any = false;
    for (size_t i = 0; i < sprite.blended.size();) {
        const int y = sprite.blended[i].y;
        size_t next = i;
        while (next < sprite.blended.size() && sprite.blended[next].y == y)
            ++next;
        const int band = (y - r.y0) >> r.rowShift;
        if (y >= r.y0 && y < r.y1 && band < r.rows) {
            if (!any) {
                top = y;
                x0 = r.x1;
                x1 = r.x0;
                any = true;
            }
            // Rows without blended runs between the last one and this one.
            while (static_cast<int>(s.blendedFirst.size()) < y - top)
                s.blendedFirst.push_back(static_cast<int>(s.blendedRanges.size()));
            s.blendedFirst.push_back(static_cast<int>(s.blendedRanges.size()));
            int k = r.first[band];
            for (size_t j = i; j < next; ++j) {
                const int a = sprite.blended[j].x, b = a + sprite.blended[j].length;
                for (; k < r.first[band + 1] && r.ranges[k].x1 <= a; ++k) {
                }
                for (int m = k; m < r.first[band + 1] && r.ranges[m].x0 < b; ++m) {
                    ClipRegion::Range cut{std::max(a, r.ranges[m].x0), std::min(b, r.ranges[m].x1)};
                    if (cut.x0 >= cut.x1) continue;
                    s.blendedRanges.push_back(cut);
                    x0 = std::min(x0, cut.x0);
                    x1 = std::max(x1, cut.x1);
                }
            }
        }
        i = next;
    }
    if (!any || s.blendedRanges.empty()) return false;
    const int rows = static_cast<int>(s.blendedFirst.size());
    s.blendedFirst.push_back(static_cast<int>(s.blendedRanges.size()));
    ClipRegion& b = s.blendedRegion;
    b.y0 = top;
    b.rowShift = 0;
    b.rows = rows;
    b.first = s.blendedFirst.data();
    b.ranges = s.blendedRanges.data();
    b.x0 = x0;
    b.x1 = x1;
    b.y1 = top + rows;
    return true;
}

bool Overlap(const RenderCache& a, const RenderCache& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Drawings this large whose pixels blend with what lies beneath are followed: the
// drawings under their box are noted every frame, and their pixels are kept over
// those (smaller ones cost less drawn again than followed).
constexpr long kFollowArea = 400;

bool Followed(const RenderCache& c) {
    if (c.empty() || !c.texts.empty()) return false;
    if (static_cast<long>(c.x1 - c.x0) * (c.y1 - c.y0) < kFollowArea) return false;
    return c.pixelState == RenderCache::Pixels::Untried ||
           (c.pixelState == RenderCache::Pixels::Kept && c.pixels.overBackground);
}

uint64_t NothingBeneath() {
    return LookHash().Add(0).value();
}

// What lies under a drawing's box before it in the first camera's order (`before`,
// its drawings so far with something to draw): the drawings there and their looks
// (0 when one of them cannot be told by its look).
uint64_t BeneathOf(const std::vector<DrawnBox>& before, const RenderCache& c) {
    LookHash h;
    int n = 0;
    for (const DrawnBox& b : before) {
        if (!(b.x0 < c.x1 && c.x0 < b.x1 && b.y0 < c.y1 && c.y0 < b.y1)) continue;
        if (b.key == 0 || b.hasText) return 0;
        h.Add(static_cast<const void*>(b.renderer)).Add(b.key);
        ++n;
    }
    return n == 0 ? NothingBeneath() : h.Add(n).value();
}

// A placed look (see Renderer::PlacedLook) drawn as the pixels the same look
// gave elsewhere, moved to where its anchor lands now (drawn and kept first when
// it is new): true when it was, `c` then holds those pixels and no triangles.
// False when it is no such look, or its pixels cannot be kept (some blend with
// what lies beneath): it is drawn as any other then.
bool PlaceLook(Renderer& r, RenderCache& c, RenderContext& ctx, RenderBackend& backend,
               const ViewRect& view) {
    Vector3 anchor;
    const uint64_t look = backend.KeepsFrame() ? r.PlacedLook(anchor) : 0;
    if (look == 0) return false;
    RenderState& s = S();
    const uint64_t key = LookHash().Add(look).Add(ctx.pixelsPerUnit()).value();
    const Vector2Int at = ctx.PlacedPixel(anchor);
    if (!s.looks.Place(key, at.x, at.y, c.pixels)) {
        // Drawn aside, so that the renderers' own storage never holds triangles.
        RenderCache& aside = s.placedAside;
        aside.Clear();
        ctx.BeginCapture(&aside);
        r.Render(ctx);
        ctx.EndCapture();
        ComputeBox(aside, backend, view);
        const MeshView drawing{aside.vertices.data(), static_cast<int>(aside.vertices.size()),
                               aside.indices.data(), static_cast<int>(aside.indices.size())};
        if (!aside.texts.empty() ||
            !backend.CapturePixels(drawing, nullptr, 0, aside.x0, aside.y0, aside.x1, aside.y1,
                                   nullptr, aside.pixels))
            return false;
        s.looks.Keep(key, aside.pixels, at.x, at.y);
        if (!s.looks.Place(key, at.x, at.y, c.pixels)) return false;  // too large to keep
    }
    c.pixelState = RenderCache::Pixels::Kept;
    c.pixelsOnly = true;
    c.x0 = c.pixels.x0;
    c.y0 = c.pixels.y0;
    c.x1 = c.pixels.x1;
    c.y1 = c.pixels.y1;
    return true;
}

// Whether a drawing is redrawn by copying its pixels: tried once it has been kept
// for a frame (a drawing that changes every frame would pay for the capture in
// vain), never for drawings with text. `background`: the opaque colour its camera
// clears to, for the first camera (nothing lies under its drawings but that and
// the drawings before them); `order` is that camera's draw order.
bool KeptAsPixels(RenderCache& c, RenderBackend& backend, uint64_t frame, const Color* background,
                  const std::vector<Renderer*>& order) {
    const MeshView drawing{c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                           static_cast<int>(c.indices.size())};
    // Shapes are not triangles a capture could draw.
    if (c.pixelState == RenderCache::Pixels::Untried && !c.shapes.empty())
        c.pixelState = RenderCache::Pixels::Unusable;
    if (c.pixelState == RenderCache::Pixels::Untried && c.madeFrame < frame && c.texts.empty()) {
        bool kept = backend.CapturePixels(drawing, nullptr, 0, c.x0, c.y0, c.x1, c.y1, background,
                                          c.pixels);
        c.pixelState = kept ? RenderCache::Pixels::Kept : RenderCache::Pixels::Unusable;
        c.beneath = NothingBeneath();
    }
    // A followed drawing over what lies beneath it now, once that has held a frame.
    if (c.pixelState == RenderCache::Pixels::Kept && c.pixels.overBackground && background &&
        c.beneathNow != 0 && c.beneath != c.beneathNow && c.beneathSince < frame) {
        static thread_local std::vector<MeshView> under;
        under.clear();
        for (size_t k = 0; k < order.size(); ++k) {
            const RenderCache& b = order[k]->renderCache();
            if (&b == &c) break;
            if (b.empty() || !Overlap(b, c)) continue;
            const MeshView whole{b.vertices.data(), static_cast<int>(b.vertices.size()),
                                 b.indices.data(), static_cast<int>(b.indices.size())};
            if (!b.texts.empty() || b.runs.empty()) {
                under.push_back(whole);
                continue;
            }
            // Only its runs that reach the box: the others draw nothing inside it.
            for (const RenderCache::Run& run : b.runs)
                if (run.x0 < c.x1 && c.x0 < run.x1 && run.y0 < c.y1 && c.y0 < run.y1)
                    under.push_back({whole.vertices, whole.vertexCount,
                                     b.indices.data() + run.first, static_cast<int>(run.count)});
        }
        bool kept = backend.CapturePixels(drawing, under.data(), static_cast<int>(under.size()),
                                          c.x0, c.y0, c.x1, c.y1, background, c.pixels);
        c.pixelState = kept ? RenderCache::Pixels::Kept : RenderCache::Pixels::Unusable;
        c.beneath = c.beneathNow;
    }
    return c.pixelState == RenderCache::Pixels::Kept;
}

// Boxes drawn so far inside one redrawn rectangle, to tell whether a drawing lies
// straight on the camera's background there. Only the first few are kept (the
// board's tiles come first); past them nothing counts as on the background.
struct DrawnBelow {
    static constexpr int kMax = 48;
    RenderState::Box boxes[kMax];
    int count = 0;
    bool full = false;
    bool Clear(const RenderState::Box& b) const {
        if (full) return false;
        for (int i = 0; i < count; ++i)
            if (boxes[i].x0 < b.x1 && b.x0 < boxes[i].x1 && boxes[i].y0 < b.y1 &&
                b.y0 < boxes[i].y1)
                return false;
        return true;
    }
    void Add(const RenderState::Box& b) {
        if (count == kMax)
            full = true;
        else
            boxes[count++] = b;
    }
};

void DrawBackground(RenderBackend& backend, const Camera& cam, const ViewRect& view) {
    if (!cam.clearsBackground()) return;
    Color c = cam.backgroundColor();
    float x0 = static_cast<float>(view.x), y0 = static_cast<float>(view.y);
    float x1 = x0 + view.width, y1 = y0 + view.height;
    Vertex v[4] = {{{x0, y0}, c}, {{x1, y0}, c}, {{x1, y1}, c}, {{x0, y1}, c}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend.DrawMesh(v, 4, idx, 6);
}

void DrawRetained(RenderBackend& backend, const ViewRect& view, FrameStats& stats) {
    RenderState& s = S();
    static thread_local std::vector<Camera*> cameras;
    static thread_local std::vector<std::vector<Renderer*>> orders;
    cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    for (size_t k = 1; k < cameras.size(); ++k)
        for (size_t m = k; m > 0 && cameras[m]->depth() < cameras[m - 1]->depth(); --m)
            std::swap(cameras[m], cameras[m - 1]);
    if (orders.size() < cameras.size()) orders.resize(cameras.size());

    Vector2Int size = backend.DrawableSize();
    uint64_t viewStamp = Mix(Mix(Mix(reinterpret_cast<uintptr_t>(&backend), view.x), view.y),
                             Mix(Mix(view.width, view.height), Mix(size.x, size.y)));
    uint64_t frameStamp = viewStamp;
    for (Camera* cam : cameras) {
        Vector3 p = cam->transform()->position();
        frameStamp = Mix(frameStamp, LookHash()
                                         .Add(static_cast<const void*>(cam))
                                         .Add(p)
                                         .Add(cam->orthographicSize())
                                         .Add(cam->backgroundColor())
                                         .Add(static_cast<int>(cam->clearsBackground()))
                                         .Add(static_cast<uint64_t>(cam->cullingMask()))
                                         .value());
    }
    bool full = !backend.KeepsFrame() || s.lastStamp != frameStamp || s.lastBackend != &backend;
    if (s.lastBackend != &backend) s.looks.Clear();  // its pixels are another back end's
    ++s.frame;
    s.dirty.clear();
    s.dirtyOver.clear();
    s.drawn.clear();
    int order = 0;
    int runningMax = -1;
    // The split: the first camera's drawings from `split` on are its trailing run of
    // fleeting ones (none when it is its order's size); from `splitOrder` on in the
    // frame's whole draw order, drawings lie above the layer.
    size_t split = 0;
    int splitOrder = 0x7fffffff;
    bool textBeneath = false;  // a drawing beneath the split has text (the layer has none)
    // Bring every visible renderer's drawing up to date; note where pixels change.
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        Camera& cam = *cameras[ci];
        RenderContext ctx(backend, cam, static_cast<float>(view.x), static_cast<float>(view.y),
                          static_cast<float>(view.width), static_cast<float>(view.height));
        uint64_t stamp = Mix(frameStamp, ci + 1);
        Rendering::DrawOrder(cam, orders[ci]);
        if (ci == 0) {
            split = orders[0].size();
            while (split > 0 && orders[0][split - 1]->fleeting())
                --split;
            splitOrder = order + static_cast<int>(split);
        }
        const bool follow = ci == 0 && cam.clearsBackground();
        std::vector<DrawnBox>& before = s.before;
        before.clear();
        for (size_t index = 0; index < orders[ci].size(); ++index) {
            Renderer* r = orders[ci][index];
            RenderCache& c = r->renderCache();
            uint64_t key = r->LookKey();
            bool wasDrawn = c.lastFrame + 1 == s.frame;
            // Above the split now, and (when drawn last frame) then too: its changes
            // leave the layer as it is. One that crossed the split is in the layer
            // on one side of it: drawn over there.
            const bool above = order >= splitOrder;
            const bool crossed = wasDrawn && (c.lastOrder >= s.lastSplitOrder) != above;
            const bool over = above && !crossed;
            if (key == 0 || c.key != key || c.stamp != stamp) {
                if (wasDrawn) MarkDirty(c, over);
                c.Clear();
                if (!PlaceLook(*r, c, ctx, backend, view)) {
                    ctx.BeginCapture(&c);
                    r->Render(ctx);
                    ctx.EndCapture();
                    ComputeBox(c, backend, view);
                }
                c.key = key;
                c.stamp = stamp;
                c.madeFrame = s.frame;
                MarkDirty(c, over);
                ++stats.rebuilt;
            } else if (!wasDrawn) {
                MarkDirty(c, over);
            } else if (crossed) {
                MarkDirty(c);
            }
            // Drawn in another order than last frame: its overlaps change.
            if (wasDrawn) {
                if (c.lastOrder < runningMax) MarkDirty(c);
                runningMax = std::max(runningMax, c.lastOrder);
            }
            c.lastOrder = order++;
            c.lastFrame = s.frame;
            uint64_t beneath = follow && Followed(c) ? BeneathOf(before, c) : 0;
            // Pixels without triangles cannot be drawn beneath another drawing's
            // capture: no look beneath that one is told by their key.
            if (follow && !c.empty())
                before.push_back({c.x0, c.y0, c.x1, c.y1,
                                  c.pixelsOnly || !c.shapes.empty() ? 0 : c.key, r,
                                  !c.texts.empty()});
            if (beneath != c.beneathNow) c.beneathSince = s.frame;
            c.beneathNow = beneath;
            if (!c.texts.empty() && !above) textBeneath = true;
            s.drawn.push_back(r);
            ++stats.renderers;
        }
    }
    for (Renderer* r : s.lastDrawn)
        if (r->renderCache().lastFrame != s.frame) MarkDirty(r->renderCache());
    s.dirty.insert(s.dirty.end(), s.forgotten.begin(), s.forgotten.end());
    s.forgotten.clear();
    s.lastDrawn.swap(s.drawn);
    s.lastStamp = frameStamp;
    s.lastBackend = &backend;
    s.lastSplitOrder = splitOrder;

    auto drawAll = [&](const RenderState::Box& clip) {
        backend.SetClipRect(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        for (size_t ci = 0; ci < cameras.size(); ++ci) {
            Camera& cam = *cameras[ci];
            RenderContext ctx(backend, cam, static_cast<float>(view.x), static_cast<float>(view.y),
                              static_cast<float>(view.width), static_cast<float>(view.height));
            DrawBackground(backend, cam, view);
            // Only the first camera's background is known to lie under a drawing.
            Color clear = cam.backgroundColor();
            const Color* background = ci == 0 && cam.clearsBackground() ? &clear : nullptr;
            DrawnBelow below;
            for (Renderer* r : orders[ci]) {
                RenderCache& c = r->renderCache();
                if (c.empty() || c.x1 <= clip.x0 || c.x0 >= clip.x1 || c.y1 <= clip.y0 ||
                    c.y0 >= clip.y1)
                    continue;
                bool kept = KeptAsPixels(c, backend, s.frame, background, orders[ci]);
                // Where it really draws: its pixels when kept as pixels, else its box.
                const PixelSprite& px = c.pixels;
                const RenderState::Box inside =
                    kept ? RenderState::Box{std::max(px.x0, clip.x0), std::max(px.y0, clip.y0),
                                            std::min(px.x1, clip.x1), std::min(px.y1, clip.y1)}
                         : RenderState::Box{std::max(c.x0, clip.x0), std::max(c.y0, clip.y0),
                                            std::min(c.x1, clip.x1), std::min(c.y1, clip.y1)};
                if (kept && (inside.x0 >= inside.x1 || inside.y0 >= inside.y1)) continue;
                // Pixels that blend with what lies beneath: kept over what is there now,
                // or over the background alone where nothing else is drawn beneath.
                bool copy = kept && (!px.overBackground ||
                                     (c.beneathNow != 0 ? c.beneath == c.beneathNow
                                                        : background && below.Clear(inside)));
                if (background) below.Add(inside);
                if (copy) {
                    ctx.Flush();  // what is drawn before it goes first
                    backend.DrawPixels(c.pixels);
                    continue;
                }
                const int clipBox[4] = {clip.x0, clip.y0, clip.x1, clip.y1};
                ctx.Replay(c, &clipBox[0]);
            }
            ctx.Flush();
            stats.drawCalls += ctx.drawCalls();
            stats.triangles += ctx.triangles();
        }
        stats.redrawnPixels += static_cast<long>(clip.x1 - clip.x0) * (clip.y1 - clip.y0);
    };
    const RenderState::Box whole{view.x, view.y, view.x + view.width, view.y + view.height};
    long viewArea = static_cast<long>(view.width) * view.height;
    // The changed tiles drawn in one pass, clipped to them as one region: a drawing
    // that reaches into several of them is set up once. Where a text is to be
    // drawn again (the back end draws text within rectangles only) or the back
    // end cannot clip to a region, each rectangle is drawn on its own instead.
    auto textInRegion = [&]() {
        for (size_t ci = 0; ci < cameras.size(); ++ci)
            for (Renderer* r : orders[ci]) {
                const RenderCache& c = r->renderCache();
                if (!c.texts.empty() && !c.empty() && TouchesRegion(c.x0, c.y0, c.x1, c.y1))
                    return true;
            }
        return false;
    };
    const RenderContext::RunFilter inRegion = [](const void*, int x0, int y0, int x1, int y1) {
        return TouchesRegion(x0, y0, x1, y1);
    };
    const RenderContext::RunFilter inBlended = [](const void*, int x0, int y0, int x1, int y1) {
        const ClipRegion& b = S().blendedRegion;
        return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1;
    };
    auto clipToRegion = [&]() {
        if (!backend.SetClipRegion(&s.region)) return false;
        backend.SetClipRect(s.region.x0, s.region.y0, s.region.x1 - s.region.x0,
                            s.region.y1 - s.region.y0);
        return true;
    };
    // Camera `ci`'s drawings `from` up to `to` in its order, within the region (its
    // background first when `withBackground`). Those before `from` lie in the layer
    // already: only where they are counts (for what lies on the background alone).
    auto regionPass = [&](size_t ci, size_t from, size_t to, bool withBackground) {
        Camera& cam = *cameras[ci];
        RenderContext ctx(backend, cam, static_cast<float>(view.x), static_cast<float>(view.y),
                          static_cast<float>(view.width), static_cast<float>(view.height));
        if (withBackground) DrawBackground(backend, cam, view);
        Color clear = cam.backgroundColor();
        const Color* background = ci == 0 && cam.clearsBackground() ? &clear : nullptr;
        // Boxes drawn so far that reach the region: a drawing kept over the
        // background alone is copied where none of them meets it inside the region.
        std::vector<RenderState::Box>& below = s.drawnBelow;
        below.clear();
        auto onBackground = [&](const RenderState::Box& b) {
            for (const RenderState::Box& d : below)
                if (TouchesRegion(std::max(b.x0, d.x0), std::max(b.y0, d.y0), std::min(b.x1, d.x1),
                                  std::min(b.y1, d.y1)))
                    return false;
            return true;
        };
        for (size_t index = 0; index < to; ++index) {
            RenderCache& c = orders[ci][index]->renderCache();
            if (c.empty() || !TouchesRegion(c.x0, c.y0, c.x1, c.y1)) continue;
            if (index < from) {
                // Its whole box: never less than where it draws.
                if (background) below.push_back({c.x0, c.y0, c.x1, c.y1});
                continue;
            }
            bool kept = KeptAsPixels(c, backend, s.frame, background, orders[ci]);
            const PixelSprite& px = c.pixels;
            const RenderState::Box box = kept ? RenderState::Box{px.x0, px.y0, px.x1, px.y1}
                                              : RenderState::Box{c.x0, c.y0, c.x1, c.y1};
            if (kept && !TouchesRegion(box.x0, box.y0, box.x1, box.y1)) continue;
            bool copy =
                kept &&
                (!px.overBackground ||
                 (c.beneathNow != 0 ? c.beneath == c.beneathNow : background && onBackground(box)));
            if (background) below.push_back(box);
            if (copy) {
                ctx.Flush();
                backend.DrawPixels(c.pixels);
                continue;
            }
            // Over something else than when kept: the pixels that no longer
            // depend on what lies beneath are copied still, and the drawing is
            // drawn again only over those that blend with it.
            if (kept && px.overBackground && !px.blended.empty()) {
                ctx.Flush();
                if (backend.DrawSettledPixels(px)) {
                    if (BuildBlendedRegion(px)) {
                        backend.SetClipRegion(&s.blendedRegion);
                        const ClipRegion& b = s.blendedRegion;
                        backend.SetClipRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
                        ctx.Replay(c, inBlended, nullptr);
                        ctx.Flush();
                        clipToRegion();
                    }
                    continue;
                }
            }
            ctx.Replay(c, inRegion, nullptr);
        }
        ctx.Flush();
        stats.drawCalls += ctx.drawCalls();
        stats.triangles += ctx.triangles();
    };
    // The changed tiles drawn in one pass, clipped to them as one region: a drawing
    // that reaches into several of them is set up once. Where a text is to be
    // drawn again (the back end draws text within rectangles only) or the back
    // end cannot clip to a region, each rectangle is drawn on its own instead.
    auto drawRegion = [&]() {
        if (textInRegion() || !clipToRegion()) return false;
        for (size_t ci = 0; ci < cameras.size(); ++ci)
            regionPass(ci, 0, orders[ci].size(), true);
        backend.SetClipRegion(nullptr);
        return true;
    };
    auto drawRects = [&]() {
        TileArea(view, true, kChanged);
        for (const RenderState::Box& r : s.rects)
            drawAll(r);
    };
    // The layer holds what lies beneath the first camera's fleeting tail (splashes):
    // it is drawn again only where that changed, and copied into the frame wherever
    // anything changed, the tail and later cameras drawn over it there. It is kept
    // so while no splash shows too (a copy costs little against making it whole
    // again when the next one bursts). False (nothing drawn) when the frame cannot
    // go this way.
    auto drawOverLayer = [&]() {
        if (full || cameras.empty() || !cameras[0]->clearsBackground() || textBeneath) return false;
        bool intoLayer = false;
        if (!s.layerFresh) {
            if (!backend.DrawIntoLayer(true)) return false;
            intoLayer = true;
            s.dirty.push_back(whole);  // made whole
        }
        MarkTiles(view);
        const long beneath = BuildRegion(view, kBeneath);
        if (beneath > 0) {
            if (!intoLayer && !backend.DrawIntoLayer(true)) return false;
            intoLayer = true;
            if (!clipToRegion()) {
                backend.DrawIntoLayer(false);
                return false;
            }
            regionPass(0, 0, split, true);
            backend.SetClipRegion(nullptr);
        }
        if (intoLayer) backend.DrawIntoLayer(false);
        s.layerFresh = true;
        stats.layerRedrawnPixels = beneath;
        const long area = BuildRegion(view, kChanged);
        if (area > 0) {
            if (textInRegion() || !clipToRegion()) {
                drawRects();  // the frame drawn whole there, the layer kept as it is
            } else {
                backend.CopyLayer();
                regionPass(0, split, orders[0].size(), false);
                for (size_t ci = 1; ci < cameras.size(); ++ci)
                    regionPass(ci, 0, orders[ci].size(), true);
                backend.SetClipRegion(nullptr);
                stats.redrawnPixels += area;
            }
        }
        // Most of the view changed (the layer made whole, say): shown whole, as
        // such frames are on the other paths.
        static const ClipRegion nothing;
        backend.ShowOnly(area * 10 >= viewArea * 7 ? nullptr : area > 0 ? &s.region : &nothing);
        return true;
    };
    if (drawOverLayer()) {
        backend.SetClipRect(0, 0, 0, 0);
        return;
    }
    s.layerFresh = false;  // the frame draws beneath the split without it
    if (!full) {
        MarkTiles(view);
        long area = BuildRegion(view, kChanged);
        if (area * 10 < viewArea * 7) {
            if (area > 0) {
                if (drawRegion())
                    stats.redrawnPixels += area;
                else
                    drawRects();
            }
            backend.SetClipRect(0, 0, 0, 0);
            static const ClipRegion nothing;
            backend.ShowOnly(area > 0 ? &s.region : &nothing);
            return;
        }
    }
    backend.BeginFrame(s.letterbox);
    drawAll(whole);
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
    s.lastStamp = 0;  // a new back end starts with a whole frame
    s.lastBackend = nullptr;
    s.layerFresh = false;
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

bool Rendering::ResizeWindow(int width, int height) {
    if (!S().backend->Resize(width, height)) return false;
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

namespace {
// ---- draw order ----
// From one frame to the next few renderers change place: each camera's last order
// is kept, checked and repaired, instead of sorting every renderer from scratch.
struct OrderEntry {
    Renderer* renderer;
    int order;
    float depth;
    uint64_t serial;
};

// Sorting order, then further back (larger depth) first, then creation: a strict
// total order, so whatever order the entries come in the result is the same.
bool DrawsBefore(const OrderEntry& a, const OrderEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
}

// isVisible() and the camera's layers, asked in the order that rules out a hidden
// renderer soonest: most of a board's renderers sit on inactive pooled objects.
bool CameraDraws(const Renderer& r, uint32_t mask) {
    const GameObject* object = r.gameObject();
    if (!object || !object->activeInHierarchy() || !r.enabled()) return false;
    int layer = r.layer();
    return layer >= 0 && layer <= 31 && (mask & (1u << layer));
}

OrderEntry EntryOf(Renderer* r) {
    float depth = r->sortingDepth();
    if (std::isnan(depth)) depth = 0.0f;  // keeps the order a strict one
    return {r, r->sortingOrder(), depth, r->creationSerial()};
}

// Insertion sort while few entries are out of place (a frame's order is nearly last
// frame's); the full sort once the moves pass a budget, since a shuffled order
// would cost n² of them. Neither allocates.
void RepairOrder(std::vector<OrderEntry>& entries) {
    const size_t budget = 2 * entries.size() + 16;
    size_t moves = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (!DrawsBefore(entries[i], entries[i - 1])) continue;
        OrderEntry moving = entries[i];
        size_t j = i;
        do {
            entries[j] = entries[j - 1];
            --j;
        } while (j > 0 && DrawsBefore(moving, entries[j - 1]));
        entries[j] = moving;
        moves += i - j;
        if (moves > budget) {
            std::sort(entries.begin(), entries.end(), DrawsBefore);
            return;
        }
    }
}

struct KeptOrder {
    const Camera* camera = nullptr;  // only compared, never followed
    uint64_t destroyed = 0;          // Renderer::destroyedCount() when kept
    // What decided who is drawn, when kept: while all of it stands, the same
    // renderers are drawn and only their order needs a look.
    uint64_t visibility = 0, serial = 0;
    uint32_t mask = 0;
    bool whole = false;  // kept from a walk over every renderer
    std::vector<Renderer*> renderers;
};

KeptOrder& KeptOrderOf(const Camera& camera) {
    static thread_local std::vector<KeptOrder> kept;
    for (KeptOrder& k : kept)
        if (k.camera == &camera) return k;
    if (kept.size() >= 8) kept.clear();  // cameras come and go: keep the recent few
    kept.emplace_back();
    kept.back().camera = &camera;
    return kept.back();
}
}  // namespace

void Rendering::DrawOrder(const Camera& camera, std::vector<Renderer*>& out) {
    static thread_local std::vector<OrderEntry> entries;
    static thread_local uint64_t pass = 0;
    ++pass;
    entries.clear();
    const uint32_t mask = camera.cullingMask();
    KeptOrder& kept = KeptOrderOf(camera);
    // Last frame's renderers first, in last frame's order (while none was destroyed
    // since, every pointer kept is alive), then those drawn anew.
    const bool sameSet = kept.whole && kept.destroyed == Renderer::destroyedCount() &&
                         kept.visibility == VisibilityStamp() &&
                         kept.serial == Renderer::lastSerial() && kept.mask == mask;
    if (sameSet) {
        for (Renderer* r : kept.renderers)
            entries.push_back(EntryOf(r));
    } else {
        if (kept.destroyed == Renderer::destroyedCount()) {
            for (Renderer* r : kept.renderers) {
                if (!CameraDraws(*r, mask)) continue;
                r->m_orderPass = pass;
                entries.push_back(EntryOf(r));
            }
        }
        for (Renderer* r : Renderer::All())
            if (CameraDraws(*r, mask) && r->m_orderPass != pass) entries.push_back(EntryOf(r));
    }
    RepairOrder(entries);
    kept.whole = true;
    kept.visibility = VisibilityStamp();
    kept.serial = Renderer::lastSerial();
    kept.mask = mask;
    kept.destroyed = Renderer::destroyedCount();
    kept.renderers.clear();
    for (const OrderEntry& e : entries)
        kept.renderers.push_back(e.renderer);
    out.assign(kept.renderers.begin(), kept.renderers.end());
}

void Rendering::RenderFrame() {
    RenderState& s = S();
    auto started = std::chrono::steady_clock::now();
    RenderBackend& backend = *s.backend;
    ViewRect now = LayoutView(backend.DrawableSize(), s.aspect);
    if (now.width != s.view.width || now.height != s.view.height || now.x != s.view.x ||
        now.y != s.view.y)
        UpdateView();
    FrameStats stats;
    stats.framesPresented = s.stats.framesPresented;
    // An overlay covers what the retained frame keeps: draw whole while one shows
    // and once after it goes.
    const bool overlay = ImmediateGuiDrawers::Internal::Active();
    if (overlay || s.overlayDrawn) s.lastStamp = 0;
    s.overlayDrawn = overlay;
    if (s.retained) {
        DrawRetained(backend, s.view, stats);
    } else {
        s.lastStamp = 0;  // the next retained frame starts whole
        s.layerFresh = false;
        backend.BeginFrame(s.letterbox);
        DrawCameras(backend, s.view, stats);
        stats.redrawnPixels = static_cast<long>(s.view.width) * s.view.height;
    }
    if (overlay) {
        ImmediateGuiDrawers::Internal::Draw(backend, {s.view.width, s.view.height},
                                            {s.view.x, s.view.y}, Time::unscaledDeltaTime());
        s.lastStamp = 0;
    }
    backend.EndFrame();
    stats.framesPresented++;
    stats.drawSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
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
    ImmediateGuiDrawers::Internal::Draw(*s.offscreen, {view.width, view.height}, {view.x, view.y},
                                        Time::unscaledDeltaTime());
    s.offscreen->EndFrame();
    if (!s.offscreen->ReadPixels(out)) {
        Debug::LogError("Screenshot failed: the renderer kept no image");
        return false;
    }
    return true;
}

bool Rendering::DrawWholeInto(RenderBackend& backend, Image& out) {
    RenderState& s = S();
    FrameStats ignored;
    ViewRect view = LayoutView(backend.DrawableSize(), s.aspect);
    backend.BeginFrame(s.letterbox);
    DrawCameras(backend, view, ignored);
    backend.EndFrame();
    return backend.ReadPixels(out);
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

void Rendering::SetRetainedDrawing(bool on) {
    S().retained = on;
    S().lastStamp = 0;
}

bool Rendering::retainedDrawing() {
    return S().retained;
}

PlacedLooks& Rendering::Internal::Shapes() {
    return S().shapes;
}

void Rendering::Internal::Forget(Renderer& renderer) {
    RenderState& s = S();
    if (!renderer.hasRenderCache()) return;  // never drawn
    RenderCache& c = renderer.renderCache();
    if (c.lastFrame != 0 && c.lastFrame == s.frame && !c.empty())
        s.forgotten.push_back({c.x0, c.y0, c.x1, c.y1});
    std::erase(s.lastDrawn, &renderer);
}

FrameStats Rendering::lastFrameStats() {
    return S().stats;
}

void Rendering::Reset() {
    RenderState& s = S();
    s.lastStamp = 0;
    s.lastBackend = nullptr;
    s.layerFresh = false;
    s.lastDrawn.clear();
    s.forgotten.clear();
    s.retained = true;
    s.backend = std::make_unique<NullRenderBackend>();
    s.offscreen.reset();
    s.looks.Clear();
    s.shapes.Clear();
    s.aspect = 9.0f / 19.5f;
    s.letterbox = Color::FromRGBA32(12, 12, 18);
    s.stats = {};
    Screen::Internal::Reset();
    s.view = {0, 0, Screen::width(), Screen::height()};
    Input::Internal::Reset();
}

}  // namespace Engine
