#include "engine/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace {
// Four floats or ints in one register where the machine has them (R, G, B, A in
// lanes 0..3); the same arithmetic lane by lane as a scalar channel would get, so
// the bytes come out the same either way.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U8x4 = uint8_t __attribute__((vector_size(4)));

inline float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

inline F4 Splat(float v) {
    return F4{v, v, v, v};
}

inline I4 SplatInt(int v) {
    return I4{v, v, v, v};
}

// Lane by lane: `a` where `mask` is set, else `b`.
inline F4 Select(I4 mask, F4 a, F4 b) {
    return __builtin_bit_cast(
        F4, (mask & __builtin_bit_cast(I4, a)) | (~mask & __builtin_bit_cast(I4, b)));
}

// Which lanes are set, lane i as bit i; and whether all are.
inline int Lanes(I4 mask) {
#if defined(__SSE2__)
    return _mm_movemask_ps(__builtin_bit_cast(__m128, mask));
#else
    return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}

inline bool All(I4 mask) {
    return Lanes(mask) == 15;
}

// std::min and std::max lane by lane: b < a ? b : a, and a < b ? b : a (so a NaN
// in b is passed over, one in a kept).
inline F4 StdMin(F4 a, F4 b) {
#if defined(__SSE2__)
    return __builtin_bit_cast(
        F4, _mm_min_ps(__builtin_bit_cast(__m128, b), __builtin_bit_cast(__m128, a)));
#else
    return Select(b < a, b, a);
#endif
}

inline F4 StdMax(F4 a, F4 b) {
#if defined(__SSE2__)
    return __builtin_bit_cast(
        F4, _mm_max_ps(__builtin_bit_cast(__m128, b), __builtin_bit_cast(__m128, a)));
#else
    return Select(a < b, b, a);
#endif
}

inline I4 Max(I4 a, I4 b) {
    I4 more = a > b;
    return (more & a) | (~more & b);
}

inline I4 Min(I4 a, I4 b) {
    I4 less = a < b;
    return (less & a) | (~less & b);
}

// Each lane into 0..1 (NaN stays NaN, as a plain comparison would leave it).
inline F4 Unit(F4 v) {
#if defined(__SSE2__)
    // min and max give their second operand where one is NaN.
    __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    return __builtin_bit_cast(F4, _mm_max_ps(zero, _mm_min_ps(one, __builtin_bit_cast(__m128, v))));
#else
    I4 low = v<Splat(0.0f), high = v> Splat(1.0f);
    I4 bits =
        (__builtin_bit_cast(I4, v) & ~(low | high)) | (__builtin_bit_cast(I4, Splat(1.0f)) & high);
    return __builtin_bit_cast(F4, bits);
#endif
}

inline F4 Load(const uint8_t* px) {
#if defined(__SSE2__)
    int word;
    std::memcpy(&word, px, 4);
    const __m128i zero = _mm_setzero_si128();
    __m128i x = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return __builtin_bit_cast(F4, _mm_cvtepi32_ps(x));
#else
    U8x4 b;
    std::memcpy(&b, px, 4);
    return __builtin_convertvector(b, F4);
#endif
}

// Truncates each lane to a byte (the lanes are in 0..255 here).
inline void Store(uint8_t* px, F4 v) {
#if defined(__SSE2__)
    __m128i i = _mm_cvttps_epi32(__builtin_bit_cast(__m128, v));
    i = _mm_packus_epi16(_mm_packs_epi32(i, i), i);
    int word = _mm_cvtsi128_si32(i);
    std::memcpy(px, &word, 4);
#else
    U8x4 b = __builtin_convertvector(__builtin_convertvector(v, I4), U8x4);
    std::memcpy(px, &b, 4);
#endif
}

// Where pixel (x, y) of the larger image lies in a target's pixels.
inline uint8_t* PixelAt(const RasterTarget& t, int x, int y) {
    return t.pixels + static_cast<ptrdiff_t>(y - t.originY) * t.pitch +
           static_cast<ptrdiff_t>(x - t.originX) * 4;
}

// n pixels set to one word, four per store where the machine has wide stores.
inline void FillWords(uint8_t* px, int n, uint32_t word) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(word));
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x * 4), four);
#endif
    for (; x < n; ++x)
        std::memcpy(px + x * 4, &word, 4);
}

// Blends a see-through colour the same all over into n pixels: each pixel's
// channels become share + pixel * keep + 0.5 (alpha capped at 255), truncated;
// four pixels at a time where the machine has wide registers, lane by lane the
// arithmetic Load and Store would give one pixel.
inline void BlendWords(uint8_t* px, int n, F4 share, float keep) {
    const I4 alphaLane{0, 0, 0, -1};
    auto one = [&](F4 v) {
        F4 out = share + v * keep + 0.5f;
        return Select(alphaLane, StdMin(Splat(255.0f), out), out);
    };
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto wide = [](__m128i v) { return __builtin_bit_cast(F4, _mm_cvtepi32_ps(v)); };
    auto whole = [](F4 v) { return _mm_cvttps_epi32(__builtin_bit_cast(__m128, v)); };
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(px + x * 4);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        const F4 a = one(wide(_mm_unpacklo_epi16(lo, zero)));
        const F4 b = one(wide(_mm_unpackhi_epi16(lo, zero)));
        const F4 c = one(wide(_mm_unpacklo_epi16(hi, zero)));
        const F4 d = one(wide(_mm_unpackhi_epi16(hi, zero)));
        _mm_storeu_si128(at, _mm_packus_epi16(_mm_packs_epi32(whole(a), whole(b)),
                                              _mm_packs_epi32(whole(c), whole(d))));
    }
#endif
    for (; x < n; ++x)
        Store(px + x * 4, one(Load(px + x * 4)));
}

inline F4 ToF4(Color c) {
    return F4{c.r, c.g, c.b, c.a};
}

// What a write did to a pixel (recorded in a target's mask).
enum Write : uint8_t { kSkipped = 0, kOpaque = 1, kBlended = 2 };

// One pixel of a colour in 0..1: nearly transparent leaves it, nearly opaque
// covers it, anything between blends over it (alpha adds up, capped at 255).
inline Write Put(uint8_t* px, F4 c) {
    c = Unit(c);
    const float a = c[3];
    if (a <= 0.002f) return kSkipped;
    if (a >= 0.998f) {
        F4 out = c * 255.0f + 0.5f;
        out[3] = 255.0f;
        Store(px, out);
        return kOpaque;
    }
    const float k = 1.0f - a;
    F4 out = c * 255.0f * F4{a, a, a, 1.0f} + Load(px) * k + 0.5f;
    out[3] = std::min(255.0f, out[3]);
    Store(px, out);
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

#if defined(__SSE2__)
// The whole fours of GradientWords' pixels; returns how many it wrote.
template <bool Track>
inline int GradientFours(uint8_t* px, uint8_t* mask, int n, F4 c, F4 step, int k0) {
    int x = 0;
    const F4 cr = Splat(c[0]), cg = Splat(c[1]), cb = Splat(c[2]), ca = Splat(c[3]);
    const F4 sr = Splat(step[0]), sg = Splat(step[1]), sb = Splat(step[2]), sa = Splat(step[3]);
    const __m128i low = _mm_set1_epi32(0xff), alphaByte = _mm_set1_epi32(~0xffffff);
    auto wide = [](__m128i v) { return __builtin_bit_cast(F4, _mm_cvtepi32_ps(v)); };
    auto whole = [](F4 v) { return _mm_cvttps_epi32(__builtin_bit_cast(__m128, v)); };
    auto bits = [](I4 v) { return __builtin_bit_cast(__m128i, v); };
    // Channels back to bytes with Store's saturation, in pixel order R, G, B, A.
    auto pack = [&](F4 r, F4 g, F4 b, F4 al) {
        const __m128i rb = _mm_packs_epi32(whole(r), whole(b));
        const __m128i ga = _mm_packs_epi32(whole(g), whole(al));
        const __m128i planes = _mm_packus_epi16(rb, ga);  // R0-3 B0-3 G0-3 A0-3
        const __m128i pairs = _mm_unpacklo_epi8(planes, _mm_srli_si128(planes, 8));
        return _mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8));
    };
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(px + x * 4);
        const F4 k = __builtin_convertvector(SplatInt(k0 + x) + I4{0, 1, 2, 3}, F4);
        const F4 a = Unit(ca + sa * k);
        const I4 covers = a >= Splat(0.998f), shows = ~(a <= Splat(0.002f));
        if (All(covers)) {
            // All four covered (most of an opaque shape): c * 255 + 0.5 each, and
            // what lies beneath is not needed.
            _mm_storeu_si128(
                at, pack(Unit(cr + sr * k) * 255.0f + 0.5f, Unit(cg + sg * k) * 255.0f + 0.5f,
                         Unit(cb + sb * k) * 255.0f + 0.5f, Splat(255.0f)));
            if constexpr (Track) std::memset(mask + x, kOpaque, 4);
            continue;
        }
        const __m128i p = _mm_loadu_si128(at);
        // What lies beneath, channel by channel (lane i is pixel i).
        const F4 br = wide(_mm_and_si128(p, low)),
                 bg = wide(_mm_and_si128(_mm_srli_epi32(p, 8), low));
        const F4 bb = wide(_mm_and_si128(_mm_srli_epi32(p, 16), low)),
                 ba = wide(_mm_srli_epi32(p, 24));
        // A covered pixel is c * 255 + 0.5: the blend below with a weight of 1 for
        // the colour and 0 for what is beneath gives exactly that (its alpha is set
        // apart); a blended one is c * 255 * a + beneath * (1 - a) + 0.5.
        const F4 keep = 1.0f - a;
        const F4 own = Select(covers, Splat(1.0f), a);
        const F4 under = __builtin_bit_cast(F4, ~covers & __builtin_bit_cast(I4, keep));
        const F4 r = Unit(cr + sr * k) * 255.0f * own + br * under + 0.5f;
        const F4 g = Unit(cg + sg * k) * 255.0f * own + bg * under + 0.5f;
        const F4 b = Unit(cb + sb * k) * 255.0f * own + bb * under + 0.5f;
        const F4 al = StdMin(Splat(255.0f), a * 255.0f + ba * keep + 0.5f);
        __m128i out = _mm_or_si128(pack(r, g, b, al), _mm_and_si128(bits(covers), alphaByte));
        out = _mm_or_si128(_mm_and_si128(bits(shows), out), _mm_andnot_si128(bits(shows), p));
        _mm_storeu_si128(at, out);
        if constexpr (Track) {
            // Covered: 1; blended over an untouched pixel: 2; else as it was.
            const __m128i kinds = _mm_packs_epi16(_mm_packs_epi32(bits(covers), bits(shows)), low);
            const uint32_t cover = static_cast<uint32_t>(_mm_cvtsi128_si32(kinds));
            const uint32_t show =
                static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(kinds, 4)));
            uint32_t was;
            std::memcpy(&was, mask + x, 4);
            // Bytes of `was` that are 0 (each byte holds 0, 1 or 2).
            const uint32_t untouched = ~((was | (was >> 1)) & 0x01010101u) & 0x01010101u;
            uint32_t now = was | (show & ~cover & (untouched * 2));
            now = (now & ~cover) | (cover & 0x01010101u);
            std::memcpy(mask + x, &now, 4);
        }
    }
    return x;
}
#endif

// n pixels of a colour that changes along the row: pixel x gets c + step * (k0 + x),
// written as Put writes it (and its kind recorded in `mask` when tracked). Four
// pixels at a time where the machine has wide registers, one channel of the four
// per register: each lane takes Put's float operations in Put's order, and the
// skip / cover / blend choice is made with lane selects.
template <bool Track>
inline void GradientWords(uint8_t* px, uint8_t* mask, int n, F4 c, F4 step, int k0) {
    int x = 0;
#if defined(__SSE2__)
    if (n >= 4) x = GradientFours<Track>(px, mask, n, c, step, k0);
#endif
    for (; x < n; ++x) {
        const Write w = Put(px + x * 4, c + step * static_cast<float>(k0 + x));
        if constexpr (Track) Record(mask + x, w);
    }
}

// std::ceil lane by lane for the values met here, without a library call: exact
// for every float (those past +-2^23 are whole already), clamped far outside any
// image (NaN kept).
inline I4 Ceil4(F4 v) {
    v = StdMax(StdMin(v, Splat(1e9f)), Splat(-1e9f));
    I4 i = __builtin_convertvector(v, I4);
    return i - (__builtin_convertvector(i, F4) < v);
}

// A corner as x, y, -x, -y: the lane by lane minimum over a triangle's corners
// is then its box (min x, min y, -max x, -max y).
inline F4 Corner(Vector2 p) {
#if defined(__SSE2__)
    static_assert(sizeof(Vector2) == 8);
    double bits;
    std::memcpy(&bits, &p, 8);
    const __m128 xy = _mm_castpd_ps(_mm_set_sd(bits));
    return __builtin_bit_cast(
        F4, _mm_xor_ps(_mm_movelh_ps(xy, xy), _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f)));
#else
    return F4{p.x, p.y, -p.x, -p.y};
#endif
}

// An edge from its upper to its lower end, with its x step per row.
struct EdgeRow {
    float ax, ay, slope;
    float At(float py) const { return ax + (py - ay) * slope; }
    F4 At4(F4 py) const { return ax + (py - ay) * slope; }
};

// A triangle's pixel rows, y0..y1 (already clipped).
struct Rows {
    int y0, y1;
};

// What a colour the same all over a triangle writes: its own share of every
// pixel when see-through, its word when opaque.
struct Paint {
    F4 c0{};
    float keep = 1.0f;
    F4 share{};
    uint32_t opaqueWord = 0;
    bool invisible = true;
};

Paint UniformPaint(F4 c0) {
    Paint p;
    p.c0 = c0;
    const float alpha = c0[3];
    p.keep = 1.0f - alpha;
    p.share = c0 * 255.0f * F4{alpha, alpha, alpha, 1.0f};
    p.invisible = alpha <= 0.002f;
    if (alpha >= 0.998f) {
        uint8_t bytes[4] = {static_cast<uint8_t>(c0[0] * 255.0f + 0.5f),
                            static_cast<uint8_t>(c0[1] * 255.0f + 0.5f),
                            static_cast<uint8_t>(c0[2] * 255.0f + 0.5f), 255};
        std::memcpy(&p.opaqueWord, bytes, 4);
    }
    return p;
}

// The last colour worked out, by its bits.
struct PaintCache {
    I4 bits{};
    bool valid = false;
    Paint paint;
};

template <bool Track>
void Triangle(const RasterTarget& t, const ClipRegion* region, int cx0, int cx1, Rows rows,
              const Vertex& v0, const Vertex& v1, const Vertex& v2, PaintCache& paints) {
    const Vector2 p0 = v0.position, p1 = v1.position, p2 = v2.position;
    float area = Edge(p0, p1, p2);
    if (!(std::fabs(area) > 1e-6f)) return;  // also refuses NaN
    // The corners top to bottom. A row whose centre lies in [top, middle) is
    // bounded by the two edges leaving the top corner, one in [middle, bottom) by
    // the two reaching the bottom one: sampling is half-open, so a shared corner
    // or edge is painted once. A level edge bounds no row.
    Vector2 top = p0, mid = p1, bot = p2;
    if (mid.y < top.y) std::swap(mid, top);
    if (bot.y < mid.y) std::swap(bot, mid);
    if (mid.y < top.y) std::swap(mid, top);
    // The three slopes and 1 / area in one division (a level edge's lane is unused).
    const F4 q = F4{bot.x - top.x, mid.x - top.x, bot.x - mid.x, 1.0f} /
                 F4{bot.y - top.y, mid.y - top.y, bot.y - mid.y, area};
    const EdgeRow longEdge{top.x, top.y, q[0]};
    const EdgeRow upper = mid.y > top.y ? EdgeRow{top.x, top.y, q[1]} : longEdge;
    const EdgeRow lower = bot.y > mid.y ? EdgeRow{mid.x, mid.y, q[2]} : longEdge;
    const float inv = q[3];

    const F4 r0 = ToF4(v0.color), r1 = ToF4(v1.color), r2 = ToF4(v2.color);
    const bool uniform = All((r0 == r1) & (r1 == r2));
    // A colour the same all over is worked out once for a run of triangles of it
    // (a shape's triangles mostly share one).
    if (uniform && !(paints.valid && All(__builtin_bit_cast(I4, r0) == paints.bits))) {
        paints.bits = __builtin_bit_cast(I4, r0);
        paints.valid = true;
        paints.paint = UniformPaint(Unit(r0));
    }
    const F4 c0 = uniform ? paints.paint.c0 : Unit(r0), c1 = uniform ? c0 : Unit(r1),
             c2 = uniform ? c0 : Unit(r2);
    // Change of each weight per pixel to the right, and so of the colour.
    F4 step{};
    if (!uniform) {
        float d1 = -(p0.y - p2.y) * inv, d2 = -(p1.y - p0.y) * inv, d0 = -d1 - d2;
        step = c0 * d0 + c1 * d1 + c2 * d2;
    }
    const uint32_t opaqueWord = uniform ? paints.paint.opaqueWord : 0;
    const float keep = paints.paint.keep;
    const F4 share = paints.paint.share;
    const bool invisible = uniform && paints.paint.invisible;
    if (invisible && !Track) return;
    // Pixels xs..xe of row y, whose own span starts at xsRow.
    auto Span = [&](int xs, int xe, int y, int xsRow, float py) __attribute__((always_inline)) {
        uint8_t* row = PixelAt(t, xs, y);
        uint8_t* mask = nullptr;
        if constexpr (Track)
            mask = t.mask + static_cast<ptrdiff_t>(y - t.originY) * t.maskPitch + (xs - t.originX);
        int n = xe - xs + 1;
        if (uniform) {
            if (opaqueWord) {
                FillWords(row, n, opaqueWord);
                if constexpr (Track) std::memset(mask, kOpaque, static_cast<size_t>(n));
            } else if (!invisible) {
                BlendWords(row, n, share, keep);
                if constexpr (Track)
                    for (int x = 0; x < n; ++x)
                        Record(mask + x, kBlended);
            }
            return;
        }
        // Colour is linear along the row. Each pixel's colour comes from the row's
        // own start (not the clipped one) with one multiply, so a pixel gets the
        // same value however the span is clipped: a redraw of a small rectangle
        // matches a full redraw exactly.
        Vector2 p{xsRow + 0.5f, py};
        float w1 = Edge(p2, p0, p) * inv, w2 = Edge(p0, p1, p) * inv, w0 = 1.0f - w1 - w2;
        const F4 c = c0 * w0 + c1 * w1 + c2 * w2;
        GradientWords<Track>(row, mask, n, c, step, xs - xsRow);
    };
    // Row y's span xs..xe through the region, if any.
    auto Row = [&](int y, int xs, int xe, int xsRow, float py) __attribute__((always_inline)) {
        if (!region) {
            Span(xs, xe, y, xsRow, py);
            return;
        }
        const ClipRegion& r = *region;
        if (y < r.y0) return;
        const int band = (y - r.y0) >> r.rowShift;
        if (band >= r.rows) return;
        for (int i = r.first[band]; i < r.first[band + 1]; ++i) {
            const ClipRegion::Range& range = r.ranges[i];
            if (range.x0 > xe) break;
            int a = std::max(xs, range.x0), b = std::min(xe, range.x1 - 1);
            if (a <= b) Span(a, b, y, xsRow, py);
        }
    };
    // Rows four at a time while four are left: where each starts and ends, lane
    // by lane with the arithmetic a single row gets below; then their spans one
    // by one.
    const int y0 = rows.y0, y1 = rows.y1;
    const F4 topY = Splat(top.y), midY = Splat(mid.y), botY = Splat(bot.y);
    int y = y0;
    for (; y + 3 <= y1; y += 4) {
        const I4 ys = I4{y, y + 1, y + 2, y + 3};
        const F4 py = __builtin_convertvector(ys, F4) + 0.5f;
        I4 ok = (py >= topY) & (py < botY);
        const F4 xa = longEdge.At4(py);
        const F4 xb = Select(py < midY, upper.At4(py), lower.At4(py));
        // As std::min and std::max would have it: a NaN end is passed over.
        const F4 xl = StdMin(StdMin(Splat(1e30f), xa), xb);
        const F4 xr = StdMax(StdMax(Splat(-1e30f), xa), xb);
        ok &= ~(xl > xr);
        const I4 xsRow = Ceil4(xl - 0.5f);
        const I4 xs = Max(SplatInt(cx0), xsRow);
        const I4 xe = Min(SplatInt(cx1 - 1), Ceil4(xr - 0.5f) - 1);
        ok &= xs <= xe;
        for (int k = 0; k < 4; ++k)
            if (ok[k]) Row(y + k, xs[k], xe[k], xsRow[k], py[k]);
    }
    // The last few rows (all of a small triangle's) one at a time.
    for (; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        if (!(py >= top.y && py < bot.y)) continue;
        const float xa = longEdge.At(py);
        const float xb = py < mid.y ? upper.At(py) : lower.At(py);
        const float xl = std::min(std::min(1e30f, xa), xb);
        const float xr = std::max(std::max(-1e30f, xa), xb);
        if (xl > xr) continue;
        const I4 ends = Ceil4(F4{xl, xr, xl, xr} - 0.5f);
        const int xsRow = ends[0];
        const int xs = std::max(cx0, xsRow), xe = std::min(cx1 - 1, ends[1] - 1);
        if (xs <= xe) Row(y, xs, xe, xsRow, py);
    }
}

// Whether columns x0..x1 (inclusive) lie inside one range of the region on every
// row y0..y1.
bool WithinOneRange(const ClipRegion& r, int x0, int x1, int y0, int y1) {
    if (y0 < r.y0 || r.rows <= 0) return false;
    const int b0 = (y0 - r.y0) >> r.rowShift, b1 = (y1 - r.y0) >> r.rowShift;
    if (b1 >= r.rows) return false;
    for (int band = b0; band <= b1; ++band) {
        int i = r.first[band];
        const int end = r.first[band + 1];
        while (i < end && r.ranges[i].x1 <= x1)
            ++i;
        if (i == end || r.ranges[i].x0 > x0) return false;
    }
    return true;
}

// An opaque rectangle drawn as the two triangles 0 1 2 and 0 2 3 of its corners
// in order round it (a camera's background), filled row by row without the
// triangles' set-up: the same pixels, those whose centres lie inside, and the
// same colour. False when the drawing is anything else.
bool FillOpaqueRectangle(const RasterTarget& t, int cx0, int cy0, int cx1, int cy1, const Vertex* v,
                         int vertexCount, const int* idx, int indexCount) {
    if (vertexCount != 4 || indexCount != 6 || t.mask) return false;
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (idx[i] != kOrder[i]) return false;
    const Vector2 a = v[0].position, b = v[1].position, c = v[2].position, d = v[3].position;
    if (!(a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x)) return false;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return false;
    const F4 colour = ToF4(v[0].color);
    for (int i = 1; i < 4; ++i)
        if (!All(ToF4(v[i].color) == colour)) return false;
    const uint32_t word = UniformPaint(Unit(colour)).opaqueWord;
    if (!word) return false;  // not opaque
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    if (!(x1 - x0 > 0.0f && y1 - y0 > 0.0f) || !(std::fabs((x1 - x0) * (y1 - y0)) > 1e-6f))
        return true;  // no area: the triangles draw nothing either
    // Columns and rows whose centres lie in [x0, x1) and [y0, y1).
    const I4 ends = Ceil4(F4{x0, x1, y0, y1} - 0.5f);
    const int xs = std::max(cx0, ends[0]), xe = std::min(cx1, ends[1]);
    const int ys = std::max(cy0, ends[2]), ye = std::min(cy1, ends[3]);
    auto fill = [&](int y, int from, int to) {
        if (from >= to) return;
        FillWords(PixelAt(t, from, y), to - from, word);
    };
    if (!t.region) {
        for (int y = ys; y < ye; ++y)
            fill(y, xs, xe);
        return true;
    }
    const ClipRegion& r = *t.region;
    for (int y = std::max(ys, r.y0); y < ye; ++y) {
        const int band = (y - r.y0) >> r.rowShift;
        if (band >= r.rows) break;
        for (int i = r.first[band]; i < r.first[band + 1]; ++i)
            fill(y, std::max(xs, r.ranges[i].x0), std::min(xe, r.ranges[i].x1));
    }
    return true;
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
    if (vertexCount <= 0) return;
    if (FillOpaqueRectangle(t, cx0, cy0, cx1, cy1, v, vertexCount, idx, indexCount)) return;
    const auto count = static_cast<unsigned>(vertexCount);
    // Corners past the clip by more than a pixel: passed over before any set-up
    // (kept frames replay many drawings into small rectangles). The box is held
    // as min x, min y, -max x, -max y, so one comparison tests all four sides.
    const F4 far{cx1 + 1.0f, cy1 + 1.0f, 1.0f - cx0, 1.0f - cy0};
    PaintCache paints;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (static_cast<unsigned>(a) >= count || static_cast<unsigned>(b) >= count ||
            static_cast<unsigned>(c) >= count)
            continue;
        const F4 box =
            StdMin(StdMin(Corner(v[a].position), Corner(v[b].position)), Corner(v[c].position));
        if (!All(box <= far)) continue;  // a corner that is not a number draws nothing
        // Rows whose centres lie in [min y, max y).
        const I4 edges = Ceil4(box * F4{1.0f, 1.0f, -1.0f, -1.0f} - 0.5f);
        const Rows rows{std::max(cy0, edges[1]), std::min(cy1 - 1, edges[3] - 1)};
        if (rows.y0 > rows.y1) continue;
        // A triangle wholly inside one range of the region on each of its rows is
        // drawn as without a region (a pixel to spare each side: a row's ends come
        // from its edges, which may round past the corners' box by a hair).
        const ClipRegion* region =
            t.region && !WithinOneRange(*t.region, edges[0] - 1, edges[2], rows.y0, rows.y1)
                ? t.region
                : nullptr;
        if (t.mask)
            Triangle<true>(t, region, cx0, cx1, rows, v[a], v[b], v[c], paints);
        else
            Triangle<false>(t, region, cx0, cx1, rows, v[a], v[b], v[c], paints);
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
    // Room for every touched pixel and every span at once: a capture grows the
    // sprite's storage at most once, and then with some room to spare, as a
    // drawing that moves by fractions of a pixel touches a few pixels more or less
    // from capture to capture: kept drawings soon stop growing.
    size_t touched = 0, spans = 0, settled = 0, blended = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = &mask[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const bool in = m[x] != kSkipped;
            const bool starts = in && (x == 0 || m[x - 1] != m[x]);
            touched += in;
            spans += in && (x == 0 || m[x - 1] == kSkipped);
            settled += starts && m[x] == kOpaque;
            blended += starts && m[x] == kBlended;
        }
    }
    auto room = [](auto& list, size_t n, size_t spare) {
        if (list.capacity() < n) list.reserve(n + n / 16 + spare);
    };
    room(out.pixels, touched, 32);
    room(out.spans, spans, 4);
    // Split only where some pixels blend with what lies beneath.
    const bool split = background && blended > 0;
    if (split) {
        room(out.settled, settled, 4);
        room(out.blended, blended, 4);
    }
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
            const uint32_t at = static_cast<uint32_t>(out.pixels.size());
            out.spans.push_back({x0 + start, y0 + y, x - start, at});
            // The same run split where its pixels turn from settled to blended.
            for (int k = start; split && k < x;) {
                const uint8_t kind = m[k];
                int from = k;
                while (k < x && m[k] == kind)
                    ++k;
                (kind == kBlended ? out.blended : out.settled)
                    .push_back(
                        {x0 + from, y0 + y, k - from, at + static_cast<uint32_t>(from - start)});
            }
            const uint32_t* row = &pixels[static_cast<size_t>(y) * w];
            out.pixels.insert(out.pixels.end(), row + start, row + x);
        }
    }
    return true;
}

namespace {
// Calls piece(span, from, to) for each part of the runs (top to bottom, within
// columns sx0..sx1) inside the target's clip rectangle and region.
template <class Piece>
void EachPiece(const RasterTarget& t, const PixelSprite::Span* begin, const PixelSprite::Span* end,
               int sx0, int sx1, Piece piece) {
    int cx0 = t.originX, cy0 = t.originY, cx1 = t.originX + t.width, cy1 = t.originY + t.height;
    if (t.clipW > 0 && t.clipH > 0) {
        cx0 = std::max(cx0, t.clipX);
        cy0 = std::max(cy0, t.clipY);
        cx1 = std::min(cx1, t.clipX + t.clipW);
        cy1 = std::min(cy1, t.clipY + t.clipH);
    }
    auto row = [](const PixelSprite::Span& span, int y) { return span.y < y; };
    if (!t.region) {
        for (auto it = std::lower_bound(begin, end, cy0, row); it != end; ++it) {
            if (it->y >= cy1) break;
            int xs = std::max(cx0, it->x), xe = std::min(cx1, it->x + it->length);
            if (xs < xe) piece(*it, xs, xe);
        }
        return;
    }
    // Row by row of the region: only its ranges that reach the runs' columns, and
    // past a row of the region where none do.
    const ClipRegion& r = *t.region;
    auto it = std::lower_bound(begin, end, std::max(cy0, r.y0), row);
    while (it != end && it->y < cy1) {
        const int band = (it->y - r.y0) >> r.rowShift;
        if (band >= r.rows) break;
        const int below = r.y0 + ((band + 1) << r.rowShift);
        int i0 = r.first[band], i1 = r.first[band + 1];
        while (i0 < i1 && r.ranges[i0].x1 <= sx0)
            ++i0;
        while (i1 > i0 && r.ranges[i1 - 1].x0 >= sx1)
            --i1;
        if (i0 == i1) {
            it = std::lower_bound(it, end, below, row);
            continue;
        }
        for (; it != end && it->y < below && it->y < cy1; ++it) {
            int xs = std::max(cx0, it->x), xe = std::min(cx1, it->x + it->length);
            for (int i = i0; i < i1 && r.ranges[i].x0 < xe; ++i) {
                int a = std::max(xs, r.ranges[i].x0), b = std::min(xe, r.ranges[i].x1);
                if (a < b) piece(*it, a, b);
            }
        }
    }
}

}  // namespace

void DrawSprite(const RasterTarget& t, const PixelSprite& sprite) {
    DrawSprite(t, sprite, sprite.spans);
}

void DrawSprite(const RasterTarget& t, const PixelSprite& sprite,
                const std::vector<PixelSprite::Span>& spans) {
    if (!t.pixels) return;
    EachPiece(t, spans.data(), spans.data() + spans.size(), sprite.x0, sprite.x1,
              [&](const PixelSprite::Span& span, int from, int to) {
                  std::memcpy(PixelAt(t, from, span.y),
                              &sprite.pixels[span.first + static_cast<uint32_t>(from - span.x)],
                              static_cast<size_t>(to - from) * 4);
              });
}

void FillSpans(const RasterTarget& t, const PixelSprite::Span* spans, int count, Color colour) {
    if (!t.pixels || count <= 0 || t.mask) return;
    // The paint a triangle of this colour all over would write.
    const Paint paint = UniformPaint(Unit(ToF4(colour)));
    if (paint.invisible) return;
    int sx0 = spans[0].x, sx1 = spans[0].x + spans[0].length;
    for (int i = 1; i < count; ++i) {
        sx0 = std::min(sx0, spans[i].x);
        sx1 = std::max(sx1, spans[i].x + spans[i].length);
    }
    EachPiece(t, spans, spans + count, sx0, sx1,
              [&](const PixelSprite::Span& span, int from, int to) {
                  if (paint.opaqueWord)
                      FillWords(PixelAt(t, from, span.y), to - from, paint.opaqueWord);
                  else
                      BlendWords(PixelAt(t, from, span.y), to - from, paint.share, paint.keep);
              });
}

}  // namespace Engine
