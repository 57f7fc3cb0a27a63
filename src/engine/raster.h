#pragma once
// A small triangle rasteriser for RGBA images: per-vertex colour, alpha blending,
// a clip rectangle, pixel-centre sampling with a fill rule that never paints a
// shared edge twice (so blended fans show no seams). Off-screen drawing uses it:
// it fills each row's span directly instead of blending whole bounding boxes.

#include <cstdint>

#include "engine/render_backend.h"

namespace Engine {

struct RasterTarget {
    uint8_t* pixels = nullptr;  // R, G, B, A bytes, rows top to bottom
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
    // Clip rectangle (defaults to the whole target when w or h <= 0).
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

void RasterizeTriangles(const RasterTarget& target, const Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount);

}  // namespace Engine
