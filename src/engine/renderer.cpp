/*
 * Turns meshes, flat shapes and texts into back-end draw calls. Concrete renderers hand their
 * geometry to a RenderContext, where Emit converts it to drawable pixels and appends it to one
 * vertex and index batch that Flush sends as a single DrawMesh. Texts and pixel runs bypass the
 * batch, so it is flushed before each of them to keep the painting order. Between BeginCapture and
 * EndCapture the same output is collected in a RenderCache instead, and Replay feeds it back
 * through the batch later. Renderers also register themselves in a creation-order list and hash
 * what their picture depends on through LookKey.
 */
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/placed_looks.h"
#include "engine/raster.h"
#include "engine/rendering.h"
#include "engine/transform.h"

namespace Engine {
namespace {
// Every live renderer in creation order. One going leaves a hole (nulled through
// its own index), closed up the next time the list is read: a board torn down
// renderer by renderer would otherwise shift the list once for each.
std::vector<Renderer*>& Registry() {
    // Built on first use, so a renderer constructed during static initialisation already finds a
    // working list.
    static std::vector<Renderer*> all;
    return all;
}
// Number of nulled entries in Registry(); All() has nothing to close up while it is 0.
size_t g_holes = 0;
uint64_t g_serials = 0;
uint64_t g_destroyed = 0;
// A batch is flushed before a mesh would take it past this many vertices. A single mesh larger
// than that still goes out whole, in a batch of its own.
constexpr size_t kFlushVertices = 1 << 15;

// Parks the batch storage between contexts. Being per thread, it needs no lock.
std::vector<Vertex>& SpareVertices() {
    static thread_local std::vector<Vertex> spare;
    return spare;
}
std::vector<int>& SpareIndices() {
    static thread_local std::vector<int> spare;
    return spare;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// ---- LookHash, RenderCache ----

LookHash& LookHash::Add(const std::string& text) {
    // Xor followed by multiply makes the order of the bytes count, so "ab" and "ba" feed the hash
    // differently. The unsigned type keeps bytes above 127 from being sign-extended over the upper
    // bits.
    for (unsigned char c : text) {
        m_value ^= c;
        m_value *= 1099511628211ull;
    }
    // The length marks where the text ends, so adding "ab" then "c" is not the same input as "a"
    // then "bc".
    return Add(static_cast<uint64_t>(text.size()));
}

LookHash& LookHash::Add(const Transform& t) {
    Quaternion r = t.rotation();
    return Add(t.position()).Add(t.lossyScale()).Add(r.x).Add(r.y).Add(r.z).Add(r.w);
}

// The vectors are emptied but keep their capacity, so a cache that is refilled seldom allocates
// again. The pixel state goes back to Untried together with the geometry, since kept pixels mean
// nothing without the drawing they came from.
void RenderCache::Clear() {
    key = 0;
    stamp = 0;
    vertices.clear();
    indices.clear();
    texts.clear();
    runs.clear();
    shapes.clear();
    shapeSpans.clear();
    pixels.Clear();
    pixelState = Pixels::Untried;
    pixelsOnly = false;
    beneath = beneathNow = beneathSince = 0;
    x0 = y0 = x1 = y1 = 0;
}

// ---- RenderContext ----

RenderContext::RenderContext(RenderBackend& backend, const Camera& camera, float viewX, float viewY,
                             float viewWidth, float viewHeight)
    : m_backend(backend),
      m_camera(camera),
      m_viewX(viewX),
      m_viewY(viewY),
      m_viewW(viewWidth),
      m_viewH(viewHeight) {
    // The orthographic size is half the visible height in world units: a view 1000 pixels high
    // with size 5 gives 1000 / 10 = 100 pixels per unit. A size of zero or less falls back to 1
    // and avoids the division.
    float size = camera.orthographicSize();
    m_ppu = size > 0.0f ? viewHeight / (2.0f * size) : 1.0f;
    m_camPos = camera.transform()->position().xy();
    // The batch buffers live as long as the thread: a frame reuses what the last
    // one grew instead of allocating (and page-faulting) them again.
    m_vertices.swap(SpareVertices());
    m_indices.swap(SpareIndices());
    m_vertices.clear();
    m_indices.clear();
}

// Whatever is still batched is drawn here, so the back end must still be alive and in its frame
// when the context goes. Of the two buffers the larger is parked, so the spare never shrinks.
RenderContext::~RenderContext() {
    Flush();
    if (m_vertices.capacity() > SpareVertices().capacity()) m_vertices.swap(SpareVertices());
    if (m_indices.capacity() > SpareIndices().capacity()) m_indices.swap(SpareIndices());
}

// World y points up and pixel y down, hence the minus. For a 540 x 1170 view at 0,0 with 100
// pixels per unit and the camera at the origin, world (1, 2) lands on (270 + 100, 585 - 200) =
// (370, 385).
Vector2 RenderContext::ToPixels(Vector3 world) const {
    return {m_viewX + m_viewW * 0.5f + (world.x - m_camPos.x) * m_ppu,
            m_viewY + m_viewH * 0.5f - (world.y - m_camPos.y) * m_ppu};
}

void RenderContext::DrawMesh(const Mesh& mesh, const Transform& transform, Color tint) {
    Emit(mesh, transform.position(), transform.rotation(), transform.lossyScale(), true, tint);
}

void RenderContext::DrawWorldMesh(const Mesh& mesh, Color tint) {
    Emit(mesh, {}, Quaternion::identity(), Vector3::one(), false, tint);
}

Vector2Int RenderContext::PlacedPixel(Vector3 anchor) const {
    const Vector2 p = ToPixels(anchor);
    // Far off the image (or not a number): any whole pixel there draws nothing.
    auto whole = [](float v) {
        // Comparisons with NaN are false, so NaN takes the far-off value too. The range test also
        // keeps the rounded result within an int. Halves round away from zero: 12.5 gives 13 and
        // -12.5 gives -13.
        return std::fabs(v) < 1e9f ? static_cast<int>(std::lround(v)) : -1000000000;
    };
    return {whole(p.x), whole(p.y)};
}

// Only the anchor is rounded, not each vertex, so the mesh keeps its exact form and moves in
// whole-pixel steps.
void RenderContext::DrawPlacedMesh(const Mesh& mesh, Vector3 anchor, Color tint) {
    const Vector2Int pixel = PlacedPixel(anchor);
    const Vector2 at{static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
    Emit(mesh, {}, Quaternion::identity(), Vector3::one(), false, tint, &at);
}

namespace {
// Spans are measured in pixels, so the scale is part of the key: the same shape at another zoom is
// a different entry.
uint64_t ShapeKey(uint64_t key, float pixelsPerUnit) {
    return LookHash().Add(key).Add(pixelsPerUnit).value();
}
}  // namespace

// Places a shape kept under this key and either fills it at once or records it in the cache being
// captured. False means the lookup failed and nothing was drawn, so the caller has to supply the
// mesh.
bool RenderContext::EmitShape(uint64_t key, Vector2Int at, Color color) {
    PlacedLooks& shapes = Rendering::Internal::Shapes();
    int box[4];
    if (!m_capture) {
        static thread_local std::vector<PixelSprite::Span> spans;
        spans.clear();
        if (!shapes.PlaceSpans(ShapeKey(key, m_ppu), at.x, at.y, spans, box)) return false;
        // A shape that is kept but covers no pixels counts as drawn; returning false would send
        // the caller on to the mesh for nothing.
        if (spans.empty()) return true;
        Flush();  // what was drawn before it goes first
        m_backend.FillSpans(spans.data(), static_cast<int>(spans.size()), color);
        ++m_drawCalls;
        return true;
    }
    RenderCache& c = *m_capture;
    // The shape remembers an offset and a count rather than a pointer, because shapeSpans may
    // reallocate as it grows. With 40 spans present and 12 appended, first is 40 and count is 12.
    const size_t first = c.shapeSpans.size();
    if (!shapes.PlaceSpans(ShapeKey(key, m_ppu), at.x, at.y, c.shapeSpans, box)) return false;
    const size_t count = c.shapeSpans.size() - first;
    if (count > 0)
        c.shapes.push_back({color, static_cast<uint32_t>(first), static_cast<uint32_t>(count),
                            box[0], box[1], box[2], box[3]});
    return true;
}

// Lets a caller skip building the mesh. On false nothing has been drawn, and DrawShape with the
// same key draws the shape and tries to keep it for next time.
bool RenderContext::DrawKeptShape(uint64_t key, Vector3 anchor, Color color) {
    if (!m_backend.FillsSpans()) return false;
    if (color.a <= 0.0f) return true;  // nothing to draw, kept or not
    return EmitShape(key, PlacedPixel(anchor), color);
}

// Rasterises the mesh once into spans, keeps those under the key and fills them with the colour.
// When the back end fills no spans, the box is unbounded or the capture fails, the mesh goes
// through Emit instead, at the same centre.
void RenderContext::DrawShape(uint64_t key, const Mesh& mesh, Vector3 anchor, Color color) {
    const Vector2Int at = PlacedPixel(anchor);
    // Centred on the pixel's centre: a small round shape covers an odd number of
    // pixels across, as round as so few pixels can be.
    const Vector2 centre{static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f};
    if (m_backend.FillsSpans()) {
        // The pixels it covers, from our own rasteriser: those DrawMesh covers.
        static thread_local std::vector<Vertex> vertices;
        static thread_local PixelSprite covered;
        vertices.clear();
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 v = mesh.vertices[i];
            const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
            vertices.push_back({{centre.x + v.x * m_ppu, centre.y - v.y * m_ppu}, c});
        }
        // Its pixel box, a pixel of margin all round (sampling at pixel centres
        // never reaches past it); none when a corner is not a number or far off.
        Vector2 lo, hi;
        mesh.Bounds(lo, hi);
        // The y flip swaps the bounds: the mesh's highest y gives the top edge.
        const float left = centre.x + lo.x * m_ppu, right = centre.x + hi.x * m_ppu;
        const float top = centre.y - hi.y * m_ppu, bottom = centre.y - lo.y * m_ppu;
        constexpr float kFar = 1e6f;
        // Written as four tests that must hold, so a NaN edge fails them, and the casts to int
        // below stay in range.
        const bool bounded = left >= -kFar && top >= -kFar && right <= kFar && bottom <= kFar;
        const MeshView drawing{vertices.data(), static_cast<int>(vertices.size()),
                               mesh.triangles.data(), static_cast<int>(mesh.triangles.size())};
        // With left at 10.2 and right at 14.6 the box runs from 10 - 1 = 9 to 15 + 2 = 17, end
        // exclusive, so columns 9 to 16. No background is passed, so a mesh with pixels that
        // depend on what lies beneath is refused here and drawn by Emit.
        if (bounded &&
            CaptureTriangles(drawing, nullptr, 0, static_cast<int>(std::floor(left)) - 1,
                             static_cast<int>(std::floor(top)) - 1,
                             static_cast<int>(std::ceil(right)) + 2,
                             static_cast<int>(std::ceil(bottom)) + 2, nullptr, covered)) {
            // Must come before EmitShape, which looks the shape up under this same key. It is kept
            // even when the colour is fully transparent, ready for a later visible draw.
            Rendering::Internal::Shapes().Keep(ShapeKey(key, m_ppu), covered, at.x, at.y);
            if (color.a <= 0.0f || EmitShape(key, at, color)) return;
        }
    }
    Emit(mesh, {}, Quaternion::identity(), Vector3::one(), false, color, &centre);
}

namespace {
// Appends n indices, each moved by `base` (a straight loop over kept storage:
// batches take thousands of indices a frame).
void AppendIndices(std::vector<int>& out, const int* from, size_t n, int base) {
    const size_t at = out.size();
    out.resize(at + n);
    // Taken after the resize, which may have moved the storage. Indices 0, 1, 2 with a base of 100
    // become 100, 101, 102.
    int* to = out.data() + at;
    for (size_t i = 0; i < n; ++i)
        to[i] = base + from[i];
}
}  // namespace

// The shared path of all mesh draws. With hasTransform the vertices are local and get the given
// placement; with placedAt they are offsets in world units from a pixel position, and the camera
// position plays no part; otherwise they are world positions.
void RenderContext::Emit(const Mesh& mesh, Vector3 pos, Quaternion rot, Vector3 scale,
                         bool hasTransform, Color tint, const Vector2* placedAt) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    std::vector<Vertex>& vertices = m_capture ? m_capture->vertices : m_vertices;
    std::vector<int>& indices = m_capture ? m_capture->indices : m_indices;
    // Only the batch is limited; a capture grows as needed. The flush has to precede reading the
    // base, since it empties the vertex list and would leave the new indices pointing past their
    // vertices.
    if (!m_capture && m_vertices.size() + mesh.vertices.size() > kFlushVertices) Flush();
    const int base = static_cast<int>(vertices.size());
    const bool rotated = !(rot == Quaternion::identity());
    const size_t n = mesh.vertices.size();
    vertices.resize(vertices.size() + n);
    Vertex* out = vertices.data() + base;
    for (size_t i = 0; i < n; ++i) {
        Vector3 v = mesh.vertices[i];
        if (hasTransform) {
            // Scale, then rotation, then translation: another order would shear a rotated object
            // or swing it around the origin.
            v = Vector3::Scale(scale, v);
            if (rotated) v = rot * v;
            v += pos;
        }
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        const Vector2 at =
            placedAt ? Vector2{placedAt->x + v.x * m_ppu, placedAt->y - v.y * m_ppu} : ToPixels(v);
        out[i] = {at, Multiply(c, tint)};
    }
    AppendIndices(indices, mesh.triangles.data(), mesh.triangles.size(), base);
}

// Flushing first draws what was batched before the capture. The cache is appended to, not cleared,
// and must stay alive until EndCapture.
void RenderContext::BeginCapture(RenderCache* cache) {
    Flush();
    m_capture = cache;
}

void RenderContext::EndCapture() {
    m_capture = nullptr;
}

void RenderContext::Replay(const RenderCache& cache, const int* clip) {
    if (!clip) {
        Replay(cache, nullptr, nullptr);
        return;
    }
    // The clip is x0, y0, x1, y1 with exclusive ends, so boxes that merely touch it are dropped: a
    // run ending at x 20 is skipped when the clip starts at 20.
    Replay(
        cache,
        [](const void* data, int x0, int y0, int x1, int y1) {
            const int* c = static_cast<const int*>(data);
            return !(x1 <= c[0] || x0 >= c[2] || y1 <= c[1] || y0 >= c[3]);
        },
        clip);
}

// Puts a captured drawing back into the batch. The filter picks single mesh runs only when the
// cache has runs and no texts; otherwise all meshes and texts are replayed, and only the shapes
// are filtered.
void RenderContext::Replay(const RenderCache& cache, RunFilter keep, const void* data) {
    if (keep && cache.texts.empty() && !cache.runs.empty()) {
        int base = -1;
        for (const RenderCache::Run& run : cache.runs) {
            if (!keep(data, run.x0, run.y0, run.x1, run.y1)) continue;
            // The vertices are copied whole, once, when the first run passes; nothing is copied if
            // none does. No flush may happen between the runs, as it would make base invalid.
            if (base < 0) {
                if (m_vertices.size() + cache.vertices.size() > kFlushVertices) Flush();
                base = static_cast<int>(m_vertices.size());
                m_vertices.insert(m_vertices.end(), cache.vertices.begin(), cache.vertices.end());
            }
            AppendIndices(m_indices, cache.indices.data() + run.first, run.count, base);
        }
        ReplayShapes(cache, keep, data);
        return;
    }
    size_t done = 0;
    int base = -1;  // where the cache's vertices start in the batch (-1: not there)
    // Appends the indices from done up to upTo, bringing in the cache's vertices when the current
    // batch does not hold them.
    auto append = [&](size_t upTo) {
        if (upTo <= done) return;
        if (base < 0) {
            if (m_vertices.size() + cache.vertices.size() > kFlushVertices) Flush();
            base = static_cast<int>(m_vertices.size());
            m_vertices.insert(m_vertices.end(), cache.vertices.begin(), cache.vertices.end());
        }
        AppendIndices(m_indices, cache.indices.data() + done, upTo - done, base);
        done = upTo;
    };
    // Texts interleave with the meshes as they were drawn.
    for (const RenderCache::Text& t : cache.texts) {
        append(t.indexCount);
        Flush();
        // The flush emptied the batch, so the vertices must be added again for later meshes. With
        // a text at index 30 of 60, indices 0 to 29 are drawn, then the text, then 30 to 59 with a
        // fresh copy of the vertices.
        base = -1;
        m_backend.DrawText(t.draw);
        ++m_drawCalls;
    }
    append(cache.indices.size());
    ReplayShapes(cache, keep, data);
}

// Shapes are replayed after all the cache's meshes and texts, in the order they were captured
// among themselves.
void RenderContext::ReplayShapes(const RenderCache& cache, RunFilter keep, const void* data) {
    for (const RenderCache::Shape& shape : cache.shapes) {
        if (keep && !keep(data, shape.x0, shape.y0, shape.x1, shape.y1)) continue;
        Flush();
        m_backend.FillSpans(cache.shapeSpans.data() + shape.first, static_cast<int>(shape.count),
                            shape.color);
        ++m_drawCalls;
    }
}

void RenderContext::DrawText(const std::string& text, Vector3 position, float worldHeight,
                             Color color, TextAlign align, bool bold) {
    if (text.empty() || color.a <= 0.0f) return;
    TextDraw draw;
    draw.text = text;
    draw.position = ToPixels(position);
    draw.pixelHeight = worldHeight * m_ppu;
    draw.color = color;
    draw.align = align;
    draw.bold = bold;
    if (draw.pixelHeight < 1.0f) return;
    // The current index count records how much of the mesh data precedes this text, which is what
    // lets Replay interleave them.
    if (m_capture) {
        m_capture->texts.push_back({m_capture->indices.size(), std::move(draw)});
        return;
    }
    Flush();
    m_backend.DrawText(draw);
    ++m_drawCalls;
}

void RenderContext::Flush() {
    // Vertices without any triangle draw nothing, so they are dropped without a back-end call or a
    // count.
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    m_backend.DrawMesh(m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_triangles += static_cast<int>(m_indices.size() / 3);
    m_vertices.clear();
    m_indices.clear();
}

// ---- Renderer ----

Renderer::Renderer() : m_serial(++g_serials) {
    All();  // holes closed first, so that the index stays true
    m_registryIndex = Registry().size();
    Registry().push_back(this);
    Rendering::Install();
}

Renderer::~Renderer() {
    Rendering::Internal::Forget(*this);
    auto& all = Registry();
    // Fills the slot with null instead of erasing it, so the indices of the other renderers stay
    // true.
    if (m_registryIndex < all.size() && all[m_registryIndex] == this) {
        all[m_registryIndex] = nullptr;
        ++g_holes;
    }
    ++g_destroyed;
}

uint64_t Renderer::destroyedCount() {
    return g_destroyed;
}

uint64_t Renderer::lastSerial() {
    return g_serials;
}

float Renderer::sortingDepth() const {
    return m_hasFixedDepth ? m_fixedDepth : transform()->position().z;
}

// An own copy is only marked stale, not freed. Until material() is called again activeMaterial()
// returns the shared one, and earlier edits to the copy no longer show.
void Renderer::SetSharedMaterial(MaterialPtr material) {
    m_sharedMaterial = std::move(material);
    m_ownMaterialStale = m_ownMaterial != nullptr;
}

// Gives this renderer its own copy to edit, so changes do not reach others using the shared
// material. A stale copy is overwritten in place, so references handed out earlier still point at
// the same object.
Material& Renderer::material() {
    if (!m_ownMaterial) {
        m_ownMaterial = m_sharedMaterial ? std::make_shared<Material>(*m_sharedMaterial)
                                         : std::make_shared<Material>();
    } else if (m_ownMaterialStale) {
        // Pooled objects change colour on every reuse: copy into the storage kept.
        if (m_sharedMaterial)
            *m_ownMaterial = *m_sharedMaterial;
        else
            *m_ownMaterial = Material();
    }
    m_ownMaterialStale = false;
    return *m_ownMaterial;
}

const Material* Renderer::activeMaterial() const {
    return m_ownMaterial && !m_ownMaterialStale ? m_ownMaterial.get() : m_sharedMaterial.get();
}

// Returns the live list itself, not a copy. A renderer created during a loop over it may move the
// storage, and one destroyed leaves a null entry until the next call. Closing up keeps creation
// order: A, null, C becomes A, C.
const std::vector<Renderer*>& Renderer::All() {
    std::vector<Renderer*>& all = Registry();
    if (g_holes == 0) return all;
    size_t kept = 0;
    for (Renderer* r : all)
        if (r) {
            // The destructor finds its slot through this index, so it must follow the move.
            r->m_registryIndex = kept;
            all[kept++] = r;
        }
    all.resize(kept);
    g_holes = 0;
    return all;
}

// ---- Concrete renderers ----

Color MeshRenderer::color() const {
    const Material* m = activeMaterial();
    return m ? Multiply(m->color(), m_color) : m_color;
}

void MeshRenderer::SetColor(Color color) {
    m_color = color;
}

// The mesh enters by its pointer, not its contents. The colour is the product with the material,
// so a changed material colour changes the key too.
uint64_t MeshRenderer::LookKey() const {
    return LookHash().Add(m_mesh.get()).Add(*transform()).Add(color()).value();
}

uint64_t SpriteRenderer::LookKey() const {
    return LookHash()
        .Add(m_sprite.get())
        .Add(m_sprite ? m_sprite->mesh.get() : nullptr)
        .Add(*transform())
        .Add(m_color)
        .Add(static_cast<int>(m_flipX) * 2 + static_cast<int>(m_flipY))
        .value();
}

uint64_t TextRenderer::LookKey() const {
    return LookHash()
        .Add(m_text)
        .Add(m_size)
        .Add(m_color)
        .Add(static_cast<int>(m_align) * 2 + static_cast<int>(m_bold))
        .Add(*transform())
        .value();
}

void MeshRenderer::Render(RenderContext& context) {
    if (m_mesh) context.DrawMesh(*m_mesh, *transform(), color());
}

void SpriteRenderer::Render(RenderContext& context) {
    if (!m_sprite || !m_sprite->mesh) return;
    if (!m_flipX && !m_flipY) {
        context.DrawMesh(*m_sprite->mesh, *transform(), m_color);
        return;
    }
    Vector3 s = transform()->lossyScale();
    // Mirroring through the scale acts before the rotation, so the flip follows the object's own
    // axes. The vertices are then placed in world space here, which is why DrawWorldMesh is used.
    s.x *= m_flipX ? -1.0f : 1.0f;
    s.y *= m_flipY ? -1.0f : 1.0f;
    Mesh flipped;
    flipped.Append(*m_sprite->mesh, {}, {s.x, s.y});
    Transform* t = transform();
    Mesh placed;
    Quaternion r = t->rotation();
    Vector3 p = t->position();
    for (size_t i = 0; i < flipped.vertices.size(); ++i)
        placed.AddVertex(r * flipped.vertices[i] + p, flipped.colors[i]);
    placed.triangles = flipped.triangles;
    context.DrawWorldMesh(placed, m_color);
}

void TextRenderer::Render(RenderContext& context) {
    // The absolute value keeps text under a mirrored parent visible, since DrawText drops heights
    // below one pixel. Rotation and horizontal scale have no effect on text.
    float h = m_size * std::fabs(transform()->lossyScale().y);
    context.DrawText(m_text, transform()->position(), h, m_color, m_align, m_bold);
}

// The mesh is shared as const, so many renderers can use it and its address can stand for its
// contents in LookKey.
MeshPtr MakeMesh(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

SpritePtr MakeSprite(std::string name, Mesh mesh) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), MakeMesh(std::move(mesh))});
}

}  // namespace Engine
