// The off-screen rasteriser: shared edges are painted once (no seams in blended
// shapes), clipping holds, colours interpolate across a triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/raster.h"

using namespace Engine;

namespace {
struct Canvas {
    Image img;
    RasterTarget target;
    explicit Canvas(int w, int h, Color fill = Color::black()) {
        img.width = w;
        img.height = h;
        img.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = static_cast<uint8_t>(fill.r * 255);
            img.pixels[i + 1] = static_cast<uint8_t>(fill.g * 255);
            img.pixels[i + 2] = static_cast<uint8_t>(fill.b * 255);
            img.pixels[i + 3] = static_cast<uint8_t>(fill.a * 255);
        }
        target = {img.pixels.data(), w, h, w * 4};
    }
};

uint32_t Word(const Image& img, int x, int y) {
    uint32_t word;
    std::memcpy(&word, &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4], 4);
    return word;
}

// A region of rows of 4 pixels from y 2, its ranges per row (x0, x1); the second
// row has none.
struct TestRegion {
    const ClipRegion::Range ranges[6] = {{0, 4}, {9, 17}, {20, 32}, {3, 30}, {0, 4}, {5, 32}};
    const int first[5] = {0, 3, 3, 4, 6};
    ClipRegion region;
    TestRegion() {
        region.y0 = 2;
        region.rowShift = 2;
        region.rows = 4;
        region.first = first;
        region.ranges = ranges;
        region.x0 = 0;
        region.x1 = 32;
        region.y1 = 18;
    }
    TestRegion(const TestRegion&) = delete;  // the region points into it
    TestRegion& operator=(const TestRegion&) = delete;
    bool Inside(int x, int y) const {
        if (y < region.y0 || y >= region.y1) return false;
        const int band = (y - region.y0) / 4;
        for (int i = first[band]; i < first[band + 1]; ++i)
            if (x >= ranges[i].x0 && x < ranges[i].x1) return true;
        return false;
    }
};

// The sampling rule written plainly, one pixel and one triangle at a time: a pixel
// is painted when its centre row lies in [top, bottom) of the triangle and its
// centre in [left, right) of that row, with the colour taken from the row's own
// first pixel plus one step per pixel; the fast rasteriser must give these bytes.
float Unit(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
int CeilOf(float v) {
    v = v < -1e9f ? -1e9f : (v > 1e9f ? 1e9f : v);
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}
float EdgeOf(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
// `kinds`, where given, gets what each write did, as a tracked target records it:
// 1 covered, 2 blended over an untouched pixel (a covered one stays covered).
void PlainTriangle(Image& img, int cx0, int cy0, int cx1, int cy1, const Vertex& v0,
                   const Vertex& v1, const Vertex& v2, std::vector<uint8_t>* kinds = nullptr) {
    const Vector2 p0 = v0.position, p1 = v1.position, p2 = v2.position;
    const float area = EdgeOf(p0, p1, p2);
    if (!(std::fabs(area) > 1e-6f)) return;
    const Color c[3] = {v0.color, v1.color, v2.color};
    float col[3][4];
    for (int k = 0; k < 3; ++k) {
        const float raw[4] = {c[k].r, c[k].g, c[k].b, c[k].a};
        for (int ch = 0; ch < 4; ++ch)
            col[k][ch] = std::clamp(raw[ch], 0.0f, 1.0f);
    }
    const float inv = 1.0f / area;
    const float d1 = -(p0.y - p2.y) * inv, d2 = -(p1.y - p0.y) * inv, d0 = -d1 - d2;
    const Vector2 ends[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};
    for (int y = cy0; y < cy1; ++y) {
        const float py = y + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (const auto& end : ends) {
            Vector2 a = end[0], b = end[1];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (py < a.y || py >= b.y) continue;
            const float x = a.x + (py - a.y) * ((b.x - a.x) / (b.y - a.y));
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl > xr) continue;
        const int xsRow = CeilOf(xl - 0.5f);
        const int xs = std::max(cx0, xsRow), xe = std::min(cx1 - 1, CeilOf(xr - 0.5f) - 1);
        const Vector2 p{xsRow + 0.5f, py};
        const float w1 = EdgeOf(p2, p0, p) * inv, w2 = EdgeOf(p0, p1, p) * inv, w0 = 1.0f - w1 - w2;
        const bool uniform = c[0] == c[1] && c[1] == c[2];
        for (int x = xs; x <= xe; ++x) {
            const float k = static_cast<float>(x - xsRow);
            float v[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float start = col[0][ch] * w0 + col[1][ch] * w1 + col[2][ch] * w2;
                const float step = col[0][ch] * d0 + col[1][ch] * d1 + col[2][ch] * d2;
                v[ch] = Unit(uniform ? col[0][ch] : start + step * k);
            }
            const size_t at = static_cast<size_t>(y) * img.width + x;
            uint8_t* px = &img.pixels[at * 4];
            const float a = v[3];
            if (a <= 0.002f) continue;
            if (a >= 0.998f) {
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = static_cast<uint8_t>(v[ch] * 255.0f + 0.5f);
                px[3] = 255;
                if (kinds) (*kinds)[at] = 1;
                continue;
            }
            if (kinds && (*kinds)[at] == 0) (*kinds)[at] = 2;
            const float keep = 1.0f - a;
            for (int ch = 0; ch < 3; ++ch)
                px[ch] = static_cast<uint8_t>(v[ch] * 255.0f * a + px[ch] * keep + 0.5f);
            px[3] = static_cast<uint8_t>(std::min(255.0f, a * 255.0f + px[3] * keep + 0.5f));
        }
    }
}
}  // namespace

TEST(RasterTest, ASquareOfTwoBlendedTrianglesHasNoSeam) {
    Canvas c(20, 20);
    Color half{1, 1, 1, 0.5f};
    Vertex v[4] = {{{2, 2}, half}, {{18, 2}, half}, {{18, 18}, half}, {{2, 18}, half}};
    int idx[6] = {0, 1, 2, 0, 2, 3};  // the diagonal is shared
    RasterizeTriangles(c.target, v, 4, idx, 6);
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            Color p = c.img.At(x, y);
            bool inside = x >= 2 && x < 18 && y >= 2 && y < 18;
            if (inside) {
                EXPECT_NEAR(p.r, 0.5f, 0.01f) << x << "," << y;  // once, never twice
                ++painted;
            } else {
                EXPECT_EQ(p.r, 0.0f) << x << "," << y;
            }
        }
    EXPECT_EQ(painted, 16 * 16);
}

TEST(RasterTest, ClipRectangleAndBadIndicesAreRespected) {
    Canvas c(10, 10);
    c.target.clipX = 2;
    c.target.clipY = 3;
    c.target.clipW = 4;
    c.target.clipH = 2;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // Four vertices, with green ones just before and after them in memory: a
    // triangle that names one of those (or any missing vertex) is not drawn.
    const Vertex all[6] = {{{15, 15}, green}, {{-5, -5}, red}, {{15, -5}, red},
                           {{15, 15}, red},   {{-5, 15}, red}, {{15, -5}, green}};
    const Vertex* v = all + 1;
    const int idx[] = {0, 1, 2, 0, 2, 3, 0, 7, 2, 0, -1, 3, 0, 2, 4, INT_MIN, 2, 3, 1, 3, INT_MAX};
    RasterizeTriangles(c.target, v, 4, idx, static_cast<int>(std::size(idx)));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inClip = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(c.img.At(x, y).r, inClip ? 1.0f : 0.0f) << x << "," << y;
            EXPECT_EQ(c.img.At(x, y).g, 0.0f) << x << "," << y;
        }
}

TEST(RasterTest, ColoursInterpolateBetweenVertices) {
    Canvas c(101, 3);
    Vertex v[4] = {{{0, 0}, {0, 0, 0, 1}},
                   {{101, 0}, {1, 0, 0, 1}},
                   {{101, 3}, {1, 0, 0, 1}},
                   {{0, 3}, {0, 0, 0, 1}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    RasterizeTriangles(c.target, v, 4, idx, 6);
    EXPECT_NEAR(c.img.At(50, 1).r, 0.5f, 0.01f);
    EXPECT_NEAR(c.img.At(0, 1).r, 0.005f, 0.01f);
    EXPECT_NEAR(c.img.At(100, 1).r, 0.995f, 0.01f);
}

// A drawing kept as pixels redraws exactly what its triangles draw, clipped or
// not; one whose pixels blend with what lies beneath is kept only over a known
// background, and says so.
TEST(RasterTest, CapturedPixelsRedrawExactlyWhatTheTrianglesDraw) {
    const Color beneath{0.2f, 0.4f, 0.6f, 1.0f};  // whole bytes, however they are rounded
    const Color opaque{0.9f, 0.4f, 0.1f, 1.0f}, glaze{1.0f, 1.0f, 1.0f, 0.45f};
    // A gradient square, a blended highlight on it, and a blended patch off it.
    const Vertex v[12] = {{{3.2f, 2.7f}, opaque},
                          {{15.6f, 3.1f}, {0.1f, 0.8f, 0.3f, 1}},
                          {{14.9f, 14.4f}, opaque},
                          {{2.8f, 13.9f}, {0.5f, 0.5f, 0.9f, 1}},
                          {{5.1f, 4.3f}, glaze},
                          {{9.7f, 4.9f}, glaze},
                          {{6.2f, 8.8f}, {1, 1, 1, 0.1f}},
                          {{16.5f, 15.2f}, glaze},
                          {{19.5f, 15.0f}, glaze},
                          {{18.0f, 19.6f}, glaze},
                          {{0, 0}, opaque},
                          {{0, 0}, opaque}};
    const int onOwn[9] = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    const int offOwn[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* what;
        const int* indices;
        int count;
        bool withBackground;
        bool kept;
        bool overBackground;
    };
    const Case cases[] = {
        {"opaque with a glaze on itself", onOwn, 9, false, true, false},
        {"a patch blending with what is beneath", offOwn, 12, false, false, false},
        {"the same over a known background", offOwn, 12, true, true, true},
    };
    for (const Case& c : cases) {
        PixelSprite sprite;
        bool kept = CaptureTriangles({v, 12, c.indices, c.count}, nullptr, 0, 1, 1, 21, 21,
                                     c.withBackground ? &beneath : nullptr, sprite);
        ASSERT_EQ(kept, c.kept) << c.what;
        if (!kept) {
            EXPECT_TRUE(sprite.spans.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(sprite.overBackground, c.overBackground) << c.what;
        // Whole, and through clips that cut the shapes anywhere.
        const int clips[3][4] = {{0, 0, 0, 0}, {4, 5, 7, 3}, {9, 0, 12, 22}};
        for (const auto& clip : clips) {
            Canvas drawn(22, 22, beneath), copied(22, 22, beneath);
            for (Canvas* canvas : {&drawn, &copied}) {
                canvas->target.clipX = clip[0];
                canvas->target.clipY = clip[1];
                canvas->target.clipW = clip[2];
                canvas->target.clipH = clip[3];
            }
            RasterizeTriangles(drawn.target, v, 12, c.indices, c.count);
            DrawSprite(copied.target, sprite);
            EXPECT_EQ(drawn.img.pixels, copied.img.pixels) << c.what << ", clip x " << clip[0];
        }
    }
}

// Drawing through a clip region paints exactly the pixels a whole drawing paints
// inside the region, and nothing outside it; kept pixels are copied the same way.
TEST(RasterTest, AClipRegionDrawsWhatAWholeDrawingDrawsInsideIt) {
    const Color back{0.2f, 0.4f, 0.6f, 1.0f};  // whole bytes, however they are rounded
    // A gradient quad, a see-through uniform one across it, a thin sliver, a small
    // triangle inside one range of the region and one across a gap between two.
    const Vertex v[17] = {{{1.3f, 1.7f}, {0.9f, 0.1f, 0.2f, 1}},
                          {{29.2f, 2.4f}, {0.1f, 0.9f, 0.3f, 1}},
                          {{27.8f, 20.6f}, {0.2f, 0.3f, 0.9f, 0.7f}},
                          {{2.1f, 21.3f}, {1, 1, 0, 1}},
                          {{8.5f, -3.0f}, {1, 1, 1, 0.4f}},
                          {{33.0f, 9.5f}, {1, 1, 1, 0.4f}},
                          {{14.0f, 24.0f}, {1, 1, 1, 0.4f}},
                          {{0.2f, 11.1f}, {0, 0, 0, 1}},
                          {{31.9f, 11.6f}, {0, 0, 0, 1}},
                          {{0.4f, 11.9f}, {0, 0, 0, 1}},
                          {{0, 0}, {0, 0, 0, 1}},
                          {{5.0f, 10.2f}, {0.1f, 0.8f, 0.8f, 1}},
                          {{12.0f, 10.5f}, {0.1f, 0.8f, 0.8f, 1}},
                          {{8.0f, 13.4f}, {0.1f, 0.8f, 0.8f, 1}},
                          {{1.5f, 14.2f}, {0.8f, 0.8f, 0.1f, 1}},
                          {{9.0f, 15.1f}, {0.8f, 0.8f, 0.1f, 1}},
                          {{3.0f, 17.7f}, {0.8f, 0.8f, 0.1f, 1}}};
    const int idx[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    const TestRegion test;
    const ClipRegion& region = test.region;
    PixelSprite sprite;
    ASSERT_TRUE(CaptureTriangles({v, 17, idx, 18}, nullptr, 0, 0, 0, 34, 26, &back, sprite));
    for (bool copied : {false, true}) {
        Canvas whole(34, 26, back), clipped(34, 26, back);
        RasterizeTriangles(whole.target, v, 17, idx, 18);
        clipped.target.region = &region;
        clipped.target.clipX = region.x0;
        clipped.target.clipY = region.y0;
        clipped.target.clipW = region.x1 - region.x0;
        clipped.target.clipH = region.y1 - region.y0;
        if (copied)
            DrawSprite(clipped.target, sprite);
        else
            RasterizeTriangles(clipped.target, v, 17, idx, 18);
        const Canvas untouched(34, 26, back);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 34; ++x) {
                const Image& expected = test.Inside(x, y) ? whole.img : untouched.img;
                size_t at = (static_cast<size_t>(y) * 34 + x) * 4;
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(clipped.img.pixels[at + k], expected.pixels[at + k])
                        << (copied ? "copied" : "drawn") << " at " << x << "," << y;
            }
    }
}

// A camera's background is one opaque quad, filled row by row without the
// triangles' set-up: the same bytes as its two triangles drawn one at a time, for
// whole and fractional edges, either winding, off the image, clipped to a region,
// and for quads that are no rectangle or not opaque (drawn as triangles).
TEST(RasterTest, AnOpaqueRectangleFillsWhatItsTwoTrianglesWould) {
    const Color opaque{0.9f, 0.35f, 0.1f, 1.0f};
    struct Case {
        const char* name;
        Vector2 a, b, c, d;  // corners in order round the quad
        Color colour;
    };
    const Case cases[] = {
        {"whole edges", {0, 0}, {34, 0}, {34, 26}, {0, 26}, opaque},
        {"fractional edges",
         {2.5f, 1.49f},
         {30.51f, 1.49f},
         {30.51f, 20.5f},
         {2.5f, 20.5f},
         opaque},
        {"other winding", {30.2f, 22.7f}, {3.6f, 22.7f}, {3.6f, 4.4f}, {30.2f, 4.4f}, opaque},
        {"past the image", {-10, -7}, {50, -7}, {50, 40}, {-10, 40}, opaque},
        {"no width", {5, 2}, {5, 2}, {5, 20}, {5, 20}, opaque},
        {"see-through", {1, 1}, {20, 1}, {20, 20}, {1, 20}, {0.2f, 0.9f, 0.4f, 0.5f}},
        {"not a rectangle", {1, 1}, {20, 3}, {22, 20}, {1, 20}, opaque},
        {"a corner not a number", {1, 1}, {std::nanf(""), 1}, {std::nanf(""), 20}, {1, 20}, opaque},
    };
    const TestRegion test;
    const Color back{0.2f, 0.4f, 0.6f, 1.0f};
    for (const Case& c : cases)
        for (bool inRegion : {false, true}) {
            const Vertex v[4] = {
                {c.a, c.colour}, {c.b, c.colour}, {c.c, c.colour}, {c.d, c.colour}};
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            Canvas filled(34, 26, back), drawn(34, 26, back);
            for (Canvas* canvas : {&filled, &drawn}) {
                canvas->target.clipX = 1;
                canvas->target.clipY = 2;
                canvas->target.clipW = 31;
                canvas->target.clipH = 23;
                if (inRegion) canvas->target.region = &test.region;
            }
            RasterizeTriangles(filled.target, v, 4, quad, 6);
            RasterizeTriangles(drawn.target, v, 4, quad, 3);
            RasterizeTriangles(drawn.target, v, 4, quad + 3, 3);
            ASSERT_EQ(filled.img.pixels, drawn.img.pixels)
                << c.name << (inRegion ? " in a region" : "");
        }
}

// The pixels a shape covers, blended in one colour, are what the shape's own
// triangles in that colour draw: opaque, see-through and invisible colours, over a
// gradient, whole, clipped to a rectangle and to a region.
TEST(RasterTest, AShapesCoveredPixelsFilledInAColourAreItsTrianglesInThatColour) {
    // A small star-like fan and a sliver, as splash particles are.
    const Vector2 rim[6] = {{9.3f, 3.1f},  {14.2f, 8.6f}, {11.7f, 15.4f},
                            {5.1f, 14.9f}, {2.6f, 8.2f},  {30.4f, 19.3f}};
    std::vector<Vertex> white;
    for (Vector2 p : rim)
        white.push_back({p, Color::white()});
    white.push_back({{8.4f, 9.0f}, Color::white()});
    white.push_back({{31.8f, 24.9f}, Color::white()});
    const int idx[18] = {6, 0, 1, 6, 1, 2, 6, 2, 3, 6, 3, 4, 6, 4, 0, 5, 7, 2};
    PixelSprite covered;
    ASSERT_TRUE(
        CaptureTriangles({white.data(), 8, idx, 18}, nullptr, 0, 0, 0, 34, 26, nullptr, covered));
    // A gradient beneath, so that a blend shows any pixel it gets wrong.
    const Vertex under[4] = {{{0, 0}, {0.9f, 0.1f, 0.2f, 1}},
                             {{34, 0}, {0.1f, 0.9f, 0.3f, 1}},
                             {{34, 26}, {0.2f, 0.3f, 0.9f, 1}},
                             {{0, 26}, {1, 1, 0, 1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    const TestRegion test;
    const Color colours[] = {
        {0.3f, 0.8f, 0.5f, 1.0f}, {1.0f, 0.9f, 0.2f, 0.37f}, {0.5f, 0.5f, 0.5f, 0.001f}};
    for (const Color& colour : colours)
        for (int clip = 0; clip < 3; ++clip) {
            Canvas filled(34, 26), drawn(34, 26);
            std::vector<Vertex> tinted = white;
            for (Vertex& v : tinted)
                v.color = colour;
            for (Canvas* canvas : {&filled, &drawn}) {
                RasterizeTriangles(canvas->target, under, 4, quad, 6);
                if (clip == 1) {
                    canvas->target.clipX = 4;
                    canvas->target.clipY = 6;
                    canvas->target.clipW = 25;
                    canvas->target.clipH = 12;
                } else if (clip == 2) {
                    canvas->target.region = &test.region;
                    canvas->target.clipX = test.region.x0;
                    canvas->target.clipY = test.region.y0;
                    canvas->target.clipW = test.region.x1 - test.region.x0;
                    canvas->target.clipH = test.region.y1 - test.region.y0;
                }
            }
            FillSpans(filled.target, covered.spans.data(), static_cast<int>(covered.spans.size()),
                      colour);
            RasterizeTriangles(drawn.target, tinted.data(), 8, idx, 18);
            ASSERT_EQ(filled.img.pixels, drawn.img.pixels)
                << "alpha " << colour.a << ", clip " << clip;
        }
}

// The rasteriser gives, byte for byte, what the plain rule above gives: for small,
// large, thin and off-image triangles, fans sharing edges, every kind of colour,
// clipped anywhere, and for corners that are not numbers at all, infinitely or
// absurdly far.
TEST(RasterTest, EveryPixelIsWhatThePlainSamplingRuleGives) {
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto colour = [&](int kind) -> Color {
        switch (kind) {
            case 0:
                return {uniform(0, 1), uniform(0, 1), uniform(0, 1), 1.0f};
            case 1:
                return {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)};
            case 2:
                return {uniform(-0.5f, 1.5f), uniform(-0.5f, 1.5f), 0.3f, uniform(-0.5f, 1.5f)};
            default:
                return {0.4f, 0.8f, 0.1f, 0.001f};  // too faint to show
        }
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float spread;  // how far the corners lie from one point
        float reach;   // how far that point lies outside the image
        bool grid;     // corners on half pixels, so edges pass through pixel centres
    };
    const Case cases[] = {
        {"specks", 3, 0, false},          {"small", 12, 0, false},  {"large", 60, 5, false},
        {"off the edges", 40, 30, false}, {"slivers", 0, 0, false}, {"on the grid", 10, 2, true},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 40; ++round) {
            std::vector<Vertex> v;
            std::vector<int> idx;
            const int kind = round % 4;
            const bool shared = round % 3 == 0;  // one colour a triangle, or per corner
            for (int t = 0; t < 12; ++t) {
                const Vector2 at{uniform(-c.reach, 48 + c.reach), uniform(-c.reach, 40 + c.reach)};
                const Color one = colour(kind);
                for (int k = 0; k < 3; ++k) {
                    Vector2 p =
                        at + Vector2{uniform(-c.spread, c.spread), uniform(-c.spread, c.spread)};
                    if (c.spread == 0)  // a long thin one, corners on pixel edges now and then
                        p = at +
                            Vector2{k * uniform(0, 30), k == 2 ? uniform(-0.6f, 0.6f)
                                                               : std::round(uniform(0, 2)) * 0.5f};
                    if (c.grid) p = {std::round(p.x * 2) * 0.5f, std::round(p.y * 2) * 0.5f};
                    v.push_back({p, shared ? one : colour(kind)});
                    idx.push_back(static_cast<int>(v.size()) - 1);
                }
                if (t % 4 == 3) {  // a neighbour across the last edge, as fans have
                    idx.insert(idx.end(), {idx[idx.size() - 1], idx[idx.size() - 2],
                                           static_cast<int>(v.size())});
                    v.push_back(
                        {at + Vector2{uniform(-c.spread, c.spread) * 2, c.spread}, colour(kind)});
                }
            }
            if (round == 7) v[0].position.x = nan;
            if (round == 8) v[1].position.y = nan;
            if (round == 9) v[2].position.x = inf;
            if (round == 10) v[0].position.y = -inf;
            if (round == 11) v[1].position = {-3e9f, 1e20f};
            const int clips[3][4] = {{0, 0, 0, 0}, {5, 3, 20, 30}, {17, 0, 1, 40}};
            for (const auto& clip : clips) {
                Canvas fast(48, 40, Color{0.2f, 0.4f, 0.6f, 1}),
                    plain(48, 40, Color{0.2f, 0.4f, 0.6f, 1});
                fast.target.clipX = clip[0];
                fast.target.clipY = clip[1];
                fast.target.clipW = clip[2];
                fast.target.clipH = clip[3];
                RasterizeTriangles(fast.target, v.data(), static_cast<int>(v.size()), idx.data(),
                                   static_cast<int>(idx.size()));
                const bool clipped = clip[2] > 0;
                for (size_t i = 0; i + 2 < idx.size(); i += 3)
                    PlainTriangle(plain.img, clipped ? clip[0] : 0, clipped ? clip[1] : 0,
                                  clipped ? clip[0] + clip[2] : 48,
                                  clipped ? clip[1] + clip[3] : 40, v[idx[i]], v[idx[i + 1]],
                                  v[idx[i + 2]]);
                ASSERT_EQ(fast.img.pixels, plain.img.pixels)
                    << c.what << ", round " << round << ", clip x " << clip[0];
            }
        }
}

// Kept over one background, a drawing's settled pixels hold over any other: copied
// there, with the drawing drawn again only over its blended runs, it gives what
// drawing it whole over the new background gives.
TEST(RasterTest, SettledPixelsAndBlendedRunsRedrawOverAnythingElse) {
    const Color kept{0.2f, 0.4f, 0.6f, 1.0f}, now{0.8f, 0.2f, 0.4f, 1.0f};
    const Color opaque{0.9f, 0.4f, 0.1f, 1.0f}, glaze{1.0f, 1.0f, 1.0f, 0.45f};
    // An opaque square with a glaze over part of it and over the background beside it.
    const Vertex v[7] = {{{3.2f, 2.7f}, opaque},
                         {{15.6f, 3.1f}, {0.1f, 0.8f, 0.3f, 1}},
                         {{14.9f, 14.4f}, opaque},
                         {{2.8f, 13.9f}, {0.5f, 0.5f, 0.9f, 1}},
                         {{9.5f, 6.0f}, glaze},
                         {{21.0f, 9.0f}, glaze},
                         {{12.0f, 19.5f}, {1, 1, 1, 0.2f}}};
    const int idx[9] = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    PixelSprite sprite;
    ASSERT_TRUE(CaptureTriangles({v, 7, idx, 9}, nullptr, 0, 0, 0, 24, 22, &kept, sprite));
    ASSERT_TRUE(sprite.overBackground);
    ASSERT_FALSE(sprite.settled.empty());
    ASSERT_FALSE(sprite.blended.empty());
    // The blended runs as a region of one-pixel rows.
    std::vector<int> first;
    std::vector<ClipRegion::Range> ranges;
    const int top = sprite.blended.front().y;
    for (const PixelSprite::Span& s : sprite.blended) {
        while (static_cast<int>(first.size()) <= s.y - top)
            first.push_back(static_cast<int>(ranges.size()));
        ranges.push_back({s.x, s.x + s.length});
    }
    const int rows = static_cast<int>(first.size());
    first.push_back(static_cast<int>(ranges.size()));
    ClipRegion blended;
    blended.y0 = top;
    blended.rows = rows;
    blended.first = first.data();
    blended.ranges = ranges.data();
    blended.x0 = 0;
    blended.x1 = 24;
    blended.y1 = top + rows;

    Canvas whole(24, 22, now), parts(24, 22, now);
    RasterizeTriangles(whole.target, v, 7, idx, 9);
    DrawSprite(parts.target, sprite, sprite.settled);
    parts.target.region = &blended;
    RasterizeTriangles(parts.target, v, 7, idx, 9);
    EXPECT_EQ(parts.img.pixels, whole.img.pixels);
}

// Spans whose colour changes along the row, of every length up to a few wide
// writes and starting at every alignment, with alpha crossing the thresholds
// where a pixel is passed over, blended or covered (and colours beyond 0..1):
// the bytes the plain rule gives, through clips that start mid-span, and when
// kept as pixels, each pixel's kind as the plain rule has it. The spans end at
// the image's last pixel, so a write past a span's end would show (or trip a
// sanitizer on the last row); half of each lies over opaque pixels of the same
// drawing, which a blend must leave covered.
TEST(RasterTest, GradientSpansOfEveryLengthFollowThePlainRule) {
    struct Ramp {
        const char* what;
        Color left, right;
    };
    const Ramp ramps[] = {
        {"faint to covered", {0.9f, 0.2f, 0.1f, -0.3f}, {0.1f, 0.7f, 1.0f, 1.3f}},
        {"covered to faint", {0.2f, 1.4f, 0.5f, 1.3f}, {0.8f, -0.4f, 0.3f, -0.3f}},
        {"about the faint edge", {0.5f, 0.5f, 0.5f, 0.0f}, {0.3f, 0.9f, 0.1f, 0.005f}},
        {"about the covered edge", {0.5f, 0.1f, 0.9f, 0.995f}, {0.2f, 0.6f, 0.4f, 1.0f}},
        {"see-through all along", {1.0f, 0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, 1.0f, 0.7f}},
        {"covered all along", {-0.2f, 0.3f, 1.0f, 1.0f}, {1.2f, 0.8f, 0.0f, 1.0f}},
    };
    const Color back{0.2f, 0.4f, 0.6f, 0.8f};
    for (const Ramp& ramp : ramps)
        for (int length = 1; length <= 9; ++length)
            for (int start = 0; start < 4; ++start) {
                const int w = start + length, h = 3;
                const float x0 = start, x1 = static_cast<float>(w);
                // Two rows, the second one the image's last, over an opaque strip
                // under their first half (so some blends land on covered pixels).
                const float half = x0 + static_cast<float>((length + 1) / 2);
                const Color strip{0.6f, 0.3f, 0.9f, 1.0f};
                const Vertex v[8] = {{{x0, 1.0f}, strip},      {{half, 1.0f}, strip},
                                     {{half, 3.0f}, strip},    {{x0, 3.0f}, strip},
                                     {{x0, 1.0f}, ramp.left},  {{x1, 1.0f}, ramp.right},
                                     {{x1, 3.0f}, ramp.right}, {{x0, 3.0f}, ramp.left}};
                const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
                auto plainly = [&](Image& img, std::vector<uint8_t>* kinds) {
                    for (int i = 0; i < 12; i += 3)
                        PlainTriangle(img, 0, 0, w, h, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]],
                                      kinds);
                };
                const std::string what = std::string(ramp.what) + ", length " +
                                         std::to_string(length) + " from " + std::to_string(start);
                Canvas fast(w, h, back), plain(w, h, back);
                RasterizeTriangles(fast.target, v, 8, idx, 12);
                plainly(plain.img, nullptr);
                ASSERT_EQ(fast.img.pixels, plain.img.pixels) << what;
                for (int clip = start + 1; clip < w; ++clip) {
                    Canvas clipped(w, h, back);
                    clipped.target.clipX = clip;
                    clipped.target.clipW = w - clip;
                    clipped.target.clipH = h;
                    RasterizeTriangles(clipped.target, v, 8, idx, 12);
                    const Canvas untouched(w, h, back);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            ASSERT_EQ(Word(clipped.img, x, y),
                                      Word(x >= clip ? fast.img : untouched.img, x, y))
                                << what << ", clipped from " << clip << " at " << x << "," << y;
                }
                // Kept over an opaque background: the kinds recorded, pixel by pixel.
                const Color opaqueBack{back.r, back.g, back.b, 1.0f};
                Canvas under(w, h, opaqueBack);
                std::vector<uint8_t> kinds(static_cast<size_t>(w) * h, 0);
                plainly(under.img, &kinds);
                PixelSprite sprite;
                const bool kept =
                    CaptureTriangles({v, 8, idx, 12}, nullptr, 0, 0, 0, w, h, &opaqueBack, sprite);
                std::vector<uint8_t> got(kinds.size(), 0);
                const bool split = !sprite.settled.empty() || !sprite.blended.empty();
                auto mark = [&](const std::vector<PixelSprite::Span>& spans, uint8_t kind) {
                    for (const PixelSprite::Span& s : spans)
                        for (int k = 0; k < s.length; ++k)
                            got[static_cast<size_t>(s.y) * w + s.x + k] = kind;
                };
                if (kept && split) {
                    mark(sprite.settled, 1);
                    mark(sprite.blended, 2);
                } else if (kept) {
                    mark(sprite.spans, 1);
                }
                EXPECT_EQ(got, kinds) << what;
            }
}
