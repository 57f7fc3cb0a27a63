// Cost of the span rasteriser on the shapes a busy board is made of: small fans
// (eyes and cheeks, a few pixels across, 10 segments), thin wedges, and
// gradient spans of a given width, opaque and see-through, drawn whole and
// through a region of scattered 8-pixel tiles. Reports only; nothing here asserts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/raster.h"

using namespace Engine;

namespace {
constexpr int kWidth = 540, kHeight = 1170;

struct Frame {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t{kWidth} * kHeight * 4, 40);
    RasterTarget target{pixels.data(), kWidth, kHeight, kWidth * 4};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    int Add(Vector2 p, Color c) {
        vertices.push_back({p, c});
        return static_cast<int>(vertices.size()) - 1;
    }
};

// `count` fans of `radius` pixels at fractional positions over the frame; the
// rim is `rim` and the centre `centre` (the same colour for a one-colour fan).
Mesh Fans(int count, float radius, Color centre, Color rim) {
    Mesh m;
    for (int f = 0; f < count; ++f) {
        const Vector2 at{13.37f + static_cast<float>(f * 37 % (kWidth - 20)),
                         7.71f + static_cast<float>(f * 53 % (kHeight - 20))};
        const int middle = m.Add(at, centre);
        constexpr int kSegments = 10;
        int last = -1, firstRim = -1;
        for (int s = 0; s < kSegments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSegments;
            const int here = m.Add(at + Vector2{radius * std::cos(a), radius * std::sin(a)}, rim);
            if (last >= 0) m.indices.insert(m.indices.end(), {middle, last, here});
            if (firstRim < 0) firstRim = here;
            last = here;
        }
        m.indices.insert(m.indices.end(), {middle, last, firstRim});
    }
    return m;
}

// Long thin triangles, a pixel or two across, as outlines and wedges make.
Mesh Wedges(int count, Color a, Color b) {
    Mesh m;
    for (int w = 0; w < count; ++w) {
        const Vector2 at{5.3f + static_cast<float>(w * 41 % (kWidth - 60)),
                         3.9f + static_cast<float>(w * 67 % (kHeight - 60))};
        m.indices.insert(m.indices.end(), {m.Add(at, a), m.Add(at + Vector2{40.0f, 12.5f}, b),
                                           m.Add(at + Vector2{1.6f, 1.2f}, a)});
    }
    return m;
}

// Quads `width` pixels wide and 8 rows high whose colour changes across them.
Mesh GradientQuads(int count, float width, Color left, Color right) {
    Mesh m;
    for (int q = 0; q < count; ++q) {
        const float x = 2.25f + static_cast<float>(q * 29 % (kWidth - 40));
        const float y = 1.5f + static_cast<float>(q * 11 % (kHeight - 10));
        const int a = m.Add({x, y}, left), b = m.Add({x + width, y}, right);
        const int c = m.Add({x + width, y + 8}, right), d = m.Add({x, y + 8}, left);
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
    return m;
}

void Draw(benchmark::State& state, const Mesh& m, const ClipRegion* region) {
    Frame frame;
    if (region) {
        frame.target.region = region;
        frame.target.clipX = region->x0;
        frame.target.clipY = region->y0;
        frame.target.clipW = region->x1 - region->x0;
        frame.target.clipH = region->y1 - region->y0;
    }
    for (auto _ : state) {
        RasterizeTriangles(frame.target, m.vertices.data(), static_cast<int>(m.vertices.size()),
                           m.indices.data(), static_cast<int>(m.indices.size()));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(m.indices.size() / 3);
}

// Every third 8-pixel tile of every other row of tiles changed, as a busy frame's
// region looks.
struct TileRegion {
    std::vector<int> first;
    std::vector<ClipRegion::Range> ranges;
    ClipRegion region;
    TileRegion() {
        const int rows = kHeight / 8;
        for (int r = 0; r < rows; ++r) {
            first.push_back(static_cast<int>(ranges.size()));
            if (r % 2) continue;
            for (int x = (r / 2) % 3 * 8; x + 8 <= kWidth; x += 24)
                ranges.push_back({x, x + 8});
        }
        first.push_back(static_cast<int>(ranges.size()));
        region.y0 = 0;
        region.rowShift = 3;
        region.rows = rows;
        region.first = first.data();
        region.ranges = ranges.data();
        region.x0 = 0;
        region.x1 = kWidth;
        region.y1 = rows * 8;
    }
};

const Color kOpaque{0.9f, 0.3f, 0.2f, 1.0f}, kPale{1.0f, 0.9f, 0.8f, 1.0f};
const Color kBlush{1.0f, 0.5f, 0.6f, 0.5f}, kClear{1.0f, 0.5f, 0.6f, 0.0f};

void BM_SmallFans(benchmark::State& state) {
    const bool gradient = state.range(0) != 0, region = state.range(1) != 0;
    static const TileRegion tiles;
    Draw(state, Fans(2000, 3.0f, gradient ? kPale : kOpaque, kOpaque),
         region ? &tiles.region : nullptr);
}
BENCHMARK(BM_SmallFans)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"gradient", "region"});

void BM_SeeThroughFans(benchmark::State& state) {
    Draw(state, Fans(2000, 3.0f, kBlush, kClear), nullptr);
}
BENCHMARK(BM_SeeThroughFans);

void BM_ThinWedges(benchmark::State& state) {
    Draw(state, Wedges(2000, kOpaque, state.range(0) ? kPale : kOpaque), nullptr);
}
BENCHMARK(BM_ThinWedges)->Arg(0)->Arg(1)->ArgName("gradient");

void BM_GradientSpans(benchmark::State& state) {
    const float width = static_cast<float>(state.range(0));
    const bool seeThrough = state.range(1) != 0;
    Draw(state,
         GradientQuads(500, width, seeThrough ? kBlush : kOpaque, seeThrough ? kClear : kPale),
         nullptr);
    state.SetItemsProcessed(state.iterations() * 500 * 8 * state.range(0));
}
BENCHMARK(BM_GradientSpans)
    ->ArgsProduct({{2, 5, 12, 32}, {0, 1}})
    ->ArgNames({"width", "see_through"});

}  // namespace
