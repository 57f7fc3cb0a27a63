#include "engine/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine {
namespace {
struct Rgba {
    float r, g, b, a;
};

inline float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

inline float Unit(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// What a write did to a pixel (recorded in a target's mask).
enum Write : uint8_t { kSkipped = 0, kOpaque = 1, kBlended = 2 };

inline Write Put(uint8_t* px, const Rgba& in) {
    Rgba c{Unit(in.r), Unit(in.g), Unit(in.b), Unit(in.a)};
    float a = c.a;
    if (a <= 0.002f) return kSkipped;
    if (a >= 0.998f) {
        px[0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
        px[1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
        px[2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
        px[3] = 255;
        return kOpaque;
    }
    float k = 1.0f - a;
    px[0] = static_cast<uint8_t>(c.r * 255.0f * a + px[0] * k + 0.5f);
    px[1] = static_cast<uint8_t>(c.g * 255.0f * a + px[1] * k + 0.5f);
    px[2] = static_cast<uint8_t>(c.b * 255.0f * a + px[2] * k + 0.5f);
    px[3] = static_cast<uint8_t>(std::min(255.0f, a * 255.0f + px[3] * k + 0.5f));
    return kBlended;
}

// A mask entry after a write: an opaque write settles a pixel, a blend keeps a
// settled pixel settled and marks an untouched one as depending on what is beneath.
inline void Record(uint8_t* m, Write w) {
    if (w == kOpaque)
        *m = kOpaque;
    else if (w == kBlended && *m == kSkipped)
        *m = kBlended;
}

// std::ceil for the values met here, without a library call: exact for every
// float (those past +-2^23 are whole already), clamped far outside any image.
inline int Ceil(float v) {
    v = v < -1e9f ? -1e9f : (v > 1e9f ? 1e9f : v);
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

Rgba Clamp(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

template <bool Track>
void Triangle(const RasterTarget& t, int cx0, int cy0, int cx1, int cy1, const Vertex& v0,
              const Vertex& v1, const Vertex& v2) {
    Vector2 p0 = v0.position, p1 = v1.position, p2 = v2.position;
    // Wholly outside the clip: nothing to set up (kept frames replay many drawings
    // into small rectangles).
    float minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    if (maxX < cx0 - 1 || minX > cx1 + 1 || maxY < cy0 - 1 || minY > cy1 + 1) return;
    float area = Edge(p0, p1, p2);
    if (!(std::fabs(area) > 1e-6f)) return;  // also refuses NaN
    int y0 = std::max(cy0, Ceil(minY - 0.5f));
    int y1 = std::min(cy1 - 1, Ceil(maxY - 0.5f) - 1);
    if (y0 > y1) return;
    Rgba c0 = Clamp(v0.color), c1 = Clamp(v1.color), c2 = Clamp(v2.color);
    bool uniform = v0.color == v1.color && v1.color == v2.color;
    // Each edge from its upper to its lower end, with its x step per row.
    struct EdgeRow {
        float ax, ay, by, slope;
    };
    EdgeRow edges[3];
    int edgeCount = 0;
    const Vector2 ends[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};
    for (const auto& end : ends) {
        Vector2 a = end[0], b = end[1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        edges[edgeCount++] = {a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y)};
    }
    float inv = 1.0f / area;
    // Change of each weight per pixel to the right, and so of the colour.
    float d1 = -(p0.y - p2.y) * inv, d2 = -(p1.y - p0.y) * inv, d0 = -d1 - d2;
    Rgba step{c0.r * d0 + c1.r * d1 + c2.r * d2, c0.g * d0 + c1.g * d1 + c2.g * d2,
              c0.b * d0 + c1.b * d1 + c2.b * d2, c0.a * d0 + c1.a * d1 + c2.a * d2};
    uint32_t opaqueWord = 0;
    if (uniform && c0.a >= 0.998f) {
        uint8_t bytes[4] = {static_cast<uint8_t>(c0.r * 255.0f + 0.5f),
                            static_cast<uint8_t>(c0.g * 255.0f + 0.5f),
                            static_cast<uint8_t>(c0.b * 255.0f + 0.5f), 255};
        std::memcpy(&opaqueWord, bytes, 4);
    }
    for (int y = y0; y <= y1; ++y) {
        float py = y + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int k = 0; k < edgeCount; ++k) {
            const EdgeRow& ed = edges[k];
            if (py < ed.ay || py >= ed.by) continue;  // half-open: shared vertices once
            float x = ed.ax + (py - ed.ay) * ed.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl > xr) continue;
        int xsRow = Ceil(xl - 0.5f);
        int xs = std::max(cx0, xsRow);
        int xe = std::min(cx1 - 1, Ceil(xr - 0.5f) - 1);
        if (xs > xe) continue;
        uint8_t* row = t.pixels + static_cast<ptrdiff_t>(y - t.originY) * t.pitch +
                       static_cast<ptrdiff_t>(xs - t.originX) * 4;
        uint8_t* mask = nullptr;
        if constexpr (Track)
            mask = t.mask + static_cast<ptrdiff_t>(y - t.originY) * t.maskPitch + (xs - t.originX);
        int n = xe - xs + 1;
        if (uniform) {
            if (opaqueWord) {
                uint32_t* w = reinterpret_cast<uint32_t*>(row);
                std::fill(w, w + n, opaqueWord);
                if constexpr (Track) std::memset(mask, kOpaque, static_cast<size_t>(n));
            } else {
                for (int x = 0; x < n; ++x, row += 4) {
                    Write w = Put(row, c0);
                    if constexpr (Track) Record(mask + x, w);
                }
            }
            continue;
        }
        // Colour is linear along the row. Each pixel's colour comes from the row's
        // own start (not the clipped one) with one multiply, so a pixel gets the
        // same value however the span is clipped: a redraw of a small rectangle
        // matches a full redraw exactly.
        Vector2 p{xsRow + 0.5f, py};
        float w1 = Edge(p2, p0, p) * inv, w2 = Edge(p0, p1, p) * inv, w0 = 1.0f - w1 - w2;
        Rgba c{c0.r * w0 + c1.r * w1 + c2.r * w2, c0.g * w0 + c1.g * w1 + c2.g * w2,
               c0.b * w0 + c1.b * w1 + c2.b * w2, c0.a * w0 + c1.a * w1 + c2.a * w2};
        for (int x = 0; x < n; ++x, row += 4) {
            float k = static_cast<float>(xs - xsRow + x);
            Write w =
                Put(row, {c.r + step.r * k, c.g + step.g * k, c.b + step.b * k, c.a + step.a * k});
            if constexpr (Track) Record(mask + x, w);
        }
    }
}
}  // namespace

void RasterizeTriangles(const RasterTarget& t, const Vertex* v, int vertexCount, const int* idx,
                        int indexCount) {
    if (!t.pixels || t.width <= 0 || t.height <= 0) return;
    int cx0 = t.originX, cy0 = t.originY, cx1 = t.originX + t.width, cy1 = t.originY + t.height;
    if (t.clipW > 0 && t.clipH > 0) {
        cx0 = std::max(cx0, t.clipX);
        cy0 = std::max(cy0, t.clipY);
        cx1 = std::min(cx1, t.clipX + t.clipW);
        cy1 = std::min(cy1, t.clipY + t.clipH);
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        if (t.mask)
            Triangle<true>(t, cx0, cy0, cx1, cy1, v[a], v[b], v[c]);
        else
            Triangle<false>(t, cx0, cy0, cx1, cy1, v[a], v[b], v[c]);
    }
}

bool CaptureTriangles(const MeshView& drawing, const MeshView* beneath, int beneathCount, int x0,
                      int y0, int x1, int y1, const Color* background, PixelSprite& out) {
    out.Clear();
    if (x1 <= x0 || y1 <= y0) return false;
    if (background && background->a < 0.998f) background = nullptr;
    if (!background) beneathCount = 0;  // what lies beneath is unknown anyway
    const int w = x1 - x0, h = y1 - y0;
    // The background word exactly as the rasteriser fills it.
    uint32_t under = 0;
    if (background) {
        RasterTarget one{reinterpret_cast<uint8_t*>(&under), 1, 1, 4};
        const Vertex quad[3] = {
            {{-1, -1}, *background}, {{4, -1}, *background}, {{-1, 4}, *background}};
        const int tri[3] = {0, 1, 2};
        RasterizeTriangles(one, quad, 3, tri, 3);
    }
    // Scratch images reused from capture to capture (no allocation once warm).
    static thread_local std::vector<uint32_t> pixels;
    static thread_local std::vector<uint8_t> mask;
    pixels.assign(static_cast<size_t>(w) * h, under);
    mask.assign(static_cast<size_t>(w) * h, 0);
    RasterTarget t;
    t.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    t.width = w;
    t.height = h;
    t.pitch = w * 4;
    t.originX = x0;
    t.originY = y0;
    for (int i = 0; i < beneathCount; ++i)
        RasterizeTriangles(t, beneath[i].vertices, beneath[i].vertexCount, beneath[i].indices,
                           beneath[i].indexCount);
    t.mask = mask.data();
    t.maskPitch = w;
    RasterizeTriangles(t, drawing.vertices, drawing.vertexCount, drawing.indices,
                       drawing.indexCount);
    // Room for every touched pixel at once: a capture grows the sprite's storage
    // at most once.
    size_t touched = 0;
    for (uint8_t m : mask)
        touched += m != kSkipped;
    out.pixels.reserve(touched);
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = &mask[static_cast<size_t>(y) * w];
        for (int x = 0; x < w;) {
            if (m[x] == kSkipped) {
                ++x;
                continue;
            }
            int start = x;
            while (x < w && m[x] != kSkipped) {
                if (m[x] == kBlended) {
                    if (!background) {
                        out.Clear();
                        return false;
                    }
                    out.overBackground = true;
                }
                ++x;
            }
            if (out.spans.empty()) {
                out.x0 = x0 + start;
                out.y0 = y0 + y;
                out.x1 = x0 + x;
            }
            out.x0 = std::min(out.x0, x0 + start);
            out.x1 = std::max(out.x1, x0 + x);
            out.y1 = y0 + y + 1;
            out.spans.push_back(
                {x0 + start, y0 + y, x - start, static_cast<uint32_t>(out.pixels.size())});
            const uint32_t* row = &pixels[static_cast<size_t>(y) * w];
            out.pixels.insert(out.pixels.end(), row + start, row + x);
        }
    }
    return true;
}

void DrawSprite(const RasterTarget& t, const PixelSprite& sprite) {
    if (!t.pixels) return;
    int cx0 = t.originX, cy0 = t.originY, cx1 = t.originX + t.width, cy1 = t.originY + t.height;
    if (t.clipW > 0 && t.clipH > 0) {
        cx0 = std::max(cx0, t.clipX);
        cy0 = std::max(cy0, t.clipY);
        cx1 = std::min(cx1, t.clipX + t.clipW);
        cy1 = std::min(cy1, t.clipY + t.clipH);
    }
    auto first = std::lower_bound(sprite.spans.begin(), sprite.spans.end(), cy0,
                                  [](const PixelSprite::Span& span, int y) { return span.y < y; });
    for (auto it = first; it != sprite.spans.end(); ++it) {
        const PixelSprite::Span& span = *it;
        if (span.y >= cy1) break;
        int xs = std::max(cx0, span.x), xe = std::min(cx1, span.x + span.length);
        if (xs >= xe) continue;
        uint8_t* row = t.pixels + static_cast<ptrdiff_t>(span.y - t.originY) * t.pitch +
                       static_cast<ptrdiff_t>(xs - t.originX) * 4;
        std::memcpy(row, &sprite.pixels[span.first + static_cast<uint32_t>(xs - span.x)],
                    static_cast<size_t>(xe - xs) * 4);
    }
}

}  // namespace Engine
