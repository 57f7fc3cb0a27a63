#pragma once
// A small triangle rasteriser for RGBA images: per-vertex colour, alpha blending,
// a clip rectangle, pixel-centre sampling with a fill rule that never paints a
// shared edge twice (so blended fans show no seams). Off-screen drawing uses it:
// it fills each row's span directly instead of blending whole bounding boxes.

#include <cstdint>
#include <vector>

#include "engine/render_backend.h"

namespace Engine {

struct RasterTarget {
    uint8_t* pixels = nullptr;  // R, G, B, A bytes, rows top to bottom
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
    // Clip rectangle (defaults to the whole target when w or h <= 0).
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    // The pixel `pixels` points at: a target may be a window onto a larger image
    // (positions stay in the larger image's pixels, so a drawing lands on exactly
    // the same pixels with the same colours wherever it is rasterised).
    int originX = 0, originY = 0;
    // Where given (same origin and size, `maskPitch` bytes a row), how each pixel
    // was written: 0 untouched, 1 its colour no longer depends on what was beneath
    // (an opaque write, maybe blended over since), 2 blended with what was beneath.
    uint8_t* mask = nullptr;
    int maskPitch = 0;
    // Where given, only pixels inside it are drawn (the clip rectangle should hold
    // its bounds, so that whole drawings outside are passed over at once).
    const ClipRegion* region = nullptr;
};

void RasterizeTriangles(const RasterTarget& target, const Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount);

// Rasterises `drawing` into `out` over the box x0..x1, y0..y1 (exclusive ends)
// instead of a target: the pixels it touches. Without a background, false (and
// `out` empty) when some pixel depends on what lies beneath; over an opaque
// background (and the `beneath` drawings drawn on it first), those pixels are kept
// as they come out there, and the sprite says so when there are any.
bool CaptureTriangles(const MeshView& drawing, const MeshView* beneath, int beneathCount, int x0,
                      int y0, int x1, int y1, const Color* background, PixelSprite& out);

// Copies a captured sprite into the target, within its clip rectangle (and region).
void DrawSprite(const RasterTarget& target, const PixelSprite& sprite);
// The same with only some of its runs (its `settled` ones, say), which index its pixels.
void DrawSprite(const RasterTarget& target, const PixelSprite& sprite,
                const std::vector<PixelSprite::Span>& spans);
// Blends one colour over the pixels of runs (top to bottom), within the clip
// rectangle (and region): each pixel as a triangle of that colour all over
// covering it would be. Not for targets that track how pixels were written.
void FillSpans(const RasterTarget& target, const PixelSprite::Span* spans, int count, Color colour);

}  // namespace Engine
