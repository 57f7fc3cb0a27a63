#pragma once
// World-space renderer components and the context they draw into.
//   RenderContext   world -> drawable pixels for one camera; batches triangles
//   Renderer        base: enabled, layer, sorting order, materials, Render()
//   MeshRenderer    a shared mesh tinted by its material's colour
//   Sprite, SpriteRenderer   the image stand-in: a named mesh with a tint and flips
//   TextRenderer    a line (or lines) of text at the object's position
// Draw order (see rendering.h): sorting order ascending, then world depth with
// larger z further back (drawn first), then creation order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render_backend.h"

namespace Engine {

class Camera;
class Transform;

// Builds a renderer's look key: every value its drawing reads goes in.
// Every renderer's key is built every frame: the word mixing is inline.
class LookHash {
public:
    LookHash& Add(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 draw the same
        return Add(static_cast<uint64_t>(__builtin_bit_cast(uint32_t, v)));
    }
    LookHash& Add(int v) { return Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    // A whole word at a time, mixed so that each bit of it moves about half the
    // bits of the key.
    LookHash& Add(uint64_t v) {
        m_value ^= v;
        m_value *= 0xff51afd7ed558ccdull;
        m_value ^= m_value >> 33;
        return *this;
    }
    LookHash& Add(const void* p) {
        return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
    }
    LookHash& Add(Vector2 v) { return Add(v.x).Add(v.y); }
    LookHash& Add(Vector3 v) { return Add(v.x).Add(v.y).Add(v.z); }
    LookHash& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    LookHash& Add(const std::string& text);
    // The transform's world position, rotation and scale.
    LookHash& Add(const Transform& t);
    // Never 0 (0 means "no key").
    uint64_t value() const { return m_value ? m_value : 1; }

private:
    uint64_t m_value = 1469598103934665603ull;
};

// What a renderer drew last, in drawable pixels, kept so that a frame can reuse it
// while the renderer's look key stays the same (see Rendering).
struct RenderCache {
    uint64_t key = 0;
    uint64_t stamp = 0;  // the camera and view it was drawn for (0: none)
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    struct Text {
        size_t indexCount;  // drawn after this many indices
        TextDraw draw;
    };
    std::vector<Text> texts;
    // Runs of triangles with the pixels each covers, so that a small rectangle
    // redraws only the runs that reach into it (a splash spreads far, each
    // particle is small).
    struct Run {
        size_t first, count;  // indices
        int x0, y0, x1, y1;
    };
    std::vector<Run> runs;
    // Small shapes of one colour drawn after the triangles as the pixels they
    // cover (splash particles, see RenderContext::DrawShape): each a colour and
    // its runs of pixels in `shapeSpans`, with their box.
    struct Shape {
        Color color;
        uint32_t first, count;
        int x0, y0, x1, y1;
    };
    std::vector<Shape> shapes;
    std::vector<PixelSprite::Span> shapeSpans;
    // Pixels it covers (x1, y1 exclusive); empty when x1 <= x0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int lastOrder = -1;      // its place in the last retained frame's draw order
    uint64_t lastFrame = 0;  // the last retained frame that drew it
    uint64_t madeFrame = 0;  // the retained frame that drew it afresh
    // Once a drawing has been kept for a frame, back ends that can keep it as the
    // pixels it gives, and redrawing it is then a copy. Pixels that blend with
    // what lies beneath are kept with it: `beneath` tells what that was (the other
    // drawings under its box), and the copy holds while `beneathNow` is the same.
    enum class Pixels { Untried, Kept, Unusable };
    Pixels pixelState = Pixels::Untried;
    PixelSprite pixels;
    uint64_t beneath = 0;
    uint64_t beneathNow = 0;    // 0: not followed
    uint64_t beneathSince = 0;  // the retained frame `beneathNow` last changed in
    // Copied from the kept pixels of the same placed look elsewhere: it has no
    // triangles to be drawn again with.
    bool pixelsOnly = false;
    void Clear();
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class RenderContext {
public:
    RenderContext(RenderBackend& backend, const Camera& camera, float viewX, float viewY,
                  float viewWidth, float viewHeight);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    const Camera& camera() const { return m_camera; }
    // Drawable pixels (origin top-left) of a world point.
    Vector2 ToPixels(Vector3 world) const;
    // Drawable pixels per world unit.
    float pixelsPerUnit() const { return m_ppu; }

    // Draws a mesh placed by a transform (its world position, rotation and scale).
    void DrawMesh(const Mesh& mesh, const Transform& transform, Color tint = Color::white());
    // Draws a mesh whose vertices are already in world units.
    void DrawWorldMesh(const Mesh& mesh, Color tint = Color::white());
    // The whole pixel a placed look's anchor lands on: the nearest to where the
    // world point is (see Renderer::PlacedLook).
    Vector2Int PlacedPixel(Vector3 anchor) const;
    // Draws a mesh whose vertices are world units around `anchor`, with the anchor
    // on its placed pixel: wherever it goes, it lands on the same fraction of a pixel.
    void DrawPlacedMesh(const Mesh& mesh, Vector3 anchor, Color tint = Color::white());
    // Draws text; `position` and `worldHeight` in world units.
    void DrawText(const std::string& text, Vector3 position, float worldHeight, Color color,
                  TextAlign align = TextAlign::Center, bool bold = false);
    // Small shapes of one colour (splash particles) drawn as the pixels they cover,
    // placed on whole pixels like DrawPlacedMesh: the pixels a shape covers are
    // worked out once per shape and scale, and blended in its colour wherever it
    // goes. DrawKeptShape draws the shape kept under `key` (false: none is kept,
    // or this back end cannot draw shapes); DrawShape keeps `mesh` (world units
    // around the anchor, opaque) under `key` and draws it, or draws it as
    // triangles of that colour where it cannot be kept. The same key must always
    // come with the same mesh.
    bool DrawKeptShape(uint64_t key, Vector3 anchor, Color color);
    void DrawShape(uint64_t key, const Mesh& mesh, Vector3 anchor, Color color);

    // Sends the batched triangles to the back end (text and the frame end call it).
    void Flush();
    // While capturing, meshes and texts go into `cache` instead of the back end.
    void BeginCapture(RenderCache* cache);
    void EndCapture();
    // Draws what a cache holds, in its order; with `clip`, only the runs of
    // triangles that reach into that rectangle (x0, y0, x1, y1; caches with text
    // are drawn whole).
    void Replay(const RenderCache& cache, const int* clip = nullptr);
    // The same with the runs chosen by `keep` (given its data and a run's pixel
    // box x0, y0, x1, y1); caches with text are drawn whole.
    using RunFilter = bool (*)(const void* data, int x0, int y0, int x1, int y1);
    void Replay(const RenderCache& cache, RunFilter keep, const void* data);

    int drawCalls() const { return m_drawCalls; }
    int triangles() const { return m_triangles; }

private:
    // The shapes of a cache the filter keeps (all without one), in order.
    void ReplayShapes(const RenderCache& cache, RunFilter keep, const void* data);
    // The shape kept under `key` at this scale, moved to `at`, into the drawing.
    bool EmitShape(uint64_t key, Vector2Int at, Color color);

    // `placedAt`: the mesh is in world units around an anchor on that point (in
    // drawable pixels).
    void Emit(const Mesh& mesh, Vector3 pos, Quaternion rot, Vector3 scale, bool hasTransform,
              Color tint, const Vector2* placedAt = nullptr);

    RenderBackend& m_backend;
    const Camera& m_camera;
    float m_viewX, m_viewY, m_viewW, m_viewH;
    float m_ppu = 1.0f;
    Vector2 m_camPos;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    RenderCache* m_capture = nullptr;
    int m_drawCalls = 0;
    int m_triangles = 0;
};

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // Higher orders draw later (on top) regardless of depth; 0 by default.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // Layer 0..31; a camera draws the layers of its culling mask.
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer != m_layer) AdvanceVisibilityStamp();
        m_layer = layer;
    }
    // Drawn when enabled and its object is active in the hierarchy (asked of every
    // renderer, hidden ones included, every frame: inline).
    bool isVisible() const {
        return enabled() && gameObject() && gameObject()->activeInHierarchy();
    }
    // World depth used for sorting: the object's world z, or the depth fixed with
    // SetSortingDepth (a drawing that must sit between layers of other objects
    // whatever depth its object has).
    float sortingDepth() const;
    void SetSortingDepth(float depth) {
        m_fixedDepth = depth;
        m_hasFixedDepth = true;
    }

    // The material shared with other renderers, and this renderer's own copy (made
    // from the shared one on first use, so property changes stay local).
    MaterialPtr sharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(MaterialPtr material);
    Material& material();
    // The material drawing uses: the own copy when there is one, else the shared one.
    const Material* activeMaterial() const;

    // Drawings that change nearly every frame and draw last (splashes): a frame
    // keeps what lies beneath a trailing run of them as a layer of its own.
    bool fleeting() const { return m_fleeting; }
    void SetFleeting(bool fleeting) { m_fleeting = fleeting; }

    // Contract: called once per frame and camera while visible; appends geometry.
    virtual void Render(RenderContext& context) = 0;
    // Contract: a value that changes whenever what Render would draw changes (for
    // the same camera); while it stays the same, frames reuse the last drawing and
    // redraw nothing there. 0 (the default): the drawing may change any frame.
    virtual uint64_t LookKey() const { return 0; }
    // A look that is the same wherever it is placed: every value its drawing reads
    // but where it is, as a key (0, the default: not such a look), and the world
    // point it is placed by. Its Render then draws with DrawPlacedMesh around that
    // anchor, and a frame may copy the pixels the same look gave elsewhere instead
    // (they match it drawn afresh but where an edge crosses a pixel centre within
    // rounding). Looks for one camera scale: the frame adds that to the key.
    virtual uint64_t PlacedLook(Vector3& anchor) const {
        (void)anchor;
        return 0;
    }
    // The kept drawing, made on first use: only drawn renderers need one, and a board
    // keeps thousands of hidden ones (a sprout per colour on every pooled jelly).
    RenderCache& renderCache() {
        if (!m_cache) m_cache = std::make_unique<RenderCache>();
        return *m_cache;
    }
    bool hasRenderCache() const { return m_cache != nullptr; }

    // Every live renderer, in creation order.
    static const std::vector<Renderer*>& All();
    // Grows with creation: a renderer made later has a larger number.
    uint64_t creationSerial() const { return m_serial; }
    // Changes whenever a renderer is destroyed (pointers kept from before may dangle).
    static uint64_t destroyedCount();
    // The serial of the latest renderer made (changes whenever one is made).
    static uint64_t lastSerial();

private:
    friend class Rendering;
    uint64_t m_serial;
    uint64_t m_orderPass = 0;    // the draw-order pass that last found it (see Rendering)
    size_t m_registryIndex = 0;  // its place in All()
    int m_sortingOrder = 0;
    int m_layer = 0;
    float m_fixedDepth = 0.0f;
    bool m_hasFixedDepth = false;
    bool m_fleeting = false;
    MaterialPtr m_sharedMaterial;
    MaterialPtr m_ownMaterial;
    // The own copy predates the shared material now set: it no longer counts, and is
    // refilled (in its own storage) the next time the renderer asks for it.
    bool m_ownMaterialStale = false;
    std::unique_ptr<RenderCache> m_cache;
};

class MeshRenderer : public Renderer {
public:
    MeshPtr mesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }
    // Tint when there is no material (white by default).
    Color color() const;
    void SetColor(Color color);
    void Render(RenderContext& context) override;
    // Contract: the mesh, the transform and the colour.
    uint64_t LookKey() const override;

private:
    MeshPtr m_mesh;
    Color m_color = Color::white();
};

struct Sprite {
    std::string name;
    MeshPtr mesh;
};
using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    void Render(RenderContext& context) override;
    // Contract: the sprite, the flips, the transform and the colour.
    uint64_t LookKey() const override;

private:
    SpritePtr m_sprite;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
};

class TextRenderer : public Renderer {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // Height of one line in world units (before the object's scale).
    float characterSize() const { return m_size; }
    void SetCharacterSize(float size) { m_size = size; }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    TextAlign alignment() const { return m_align; }
    void SetAlignment(TextAlign align) { m_align = align; }
    bool bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    void Render(RenderContext& context) override;
    // Contract: the text, its style and the transform.
    uint64_t LookKey() const override;

private:
    std::string m_text;
    float m_size = 0.5f;
    Color m_color = Color::white();
    TextAlign m_align = TextAlign::Center;
    bool m_bold = true;
};

// Shared mesh and sprite helpers.
MeshPtr MakeMesh(Mesh mesh);
SpritePtr MakeSprite(std::string name, Mesh mesh);

}  // namespace Engine
