#include "engine/renderer.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/transform.h"

namespace Engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
constexpr size_t kFlushVertices = 1 << 15;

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

// ---- RenderContext ----

RenderContext::RenderContext(RenderBackend& backend, const Camera& camera, float viewX, float viewY,
                             float viewWidth, float viewHeight)
    : m_backend(backend),
      m_camera(camera),
      m_viewX(viewX),
      m_viewY(viewY),
      m_viewW(viewWidth),
      m_viewH(viewHeight) {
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

RenderContext::~RenderContext() {
    Flush();
    if (m_vertices.capacity() > SpareVertices().capacity()) m_vertices.swap(SpareVertices());
    if (m_indices.capacity() > SpareIndices().capacity()) m_indices.swap(SpareIndices());
}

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

void RenderContext::Emit(const Mesh& mesh, Vector3 pos, Quaternion rot, Vector3 scale,
                         bool hasTransform, Color tint) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    if (m_vertices.size() + mesh.vertices.size() > kFlushVertices) Flush();
    int base = static_cast<int>(m_vertices.size());
    bool rotated = !(rot == Quaternion::identity());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 v = mesh.vertices[i];
        if (hasTransform) {
            v = Vector3::Scale(scale, v);
            if (rotated) v = rot * v;
            v += pos;
        }
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        m_vertices.push_back({ToPixels(v), Multiply(c, tint)});
    }
    for (int t : mesh.triangles)
        m_indices.push_back(base + t);
}

void RenderContext::DrawText(const std::string& text, Vector3 position, float worldHeight,
                             Color color, TextAlign align, bool bold) {
    if (text.empty() || color.a <= 0.0f) return;
    Flush();
    TextDraw draw;
    draw.text = text;
    draw.position = ToPixels(position);
    draw.pixelHeight = worldHeight * m_ppu;
    draw.color = color;
    draw.align = align;
    draw.bold = bold;
    if (draw.pixelHeight < 1.0f) return;
    m_backend.DrawText(draw);
    ++m_drawCalls;
}

void RenderContext::Flush() {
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

Renderer::Renderer() {
    Registry().push_back(this);
    Rendering::Install();
}

Renderer::~Renderer() {
    auto& all = Registry();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
}

bool Renderer::isVisible() const {
    return enabled() && gameObject() && gameObject()->activeInHierarchy();
}

float Renderer::sortingDepth() const {
    return m_hasFixedDepth ? m_fixedDepth : transform()->position().z;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    m_sharedMaterial = std::move(material);
    m_ownMaterial.reset();
}

Material& Renderer::material() {
    if (!m_ownMaterial)
        m_ownMaterial = m_sharedMaterial ? std::make_shared<Material>(*m_sharedMaterial)
                                         : std::make_shared<Material>();
    return *m_ownMaterial;
}

const Material* Renderer::activeMaterial() const {
    return m_ownMaterial ? m_ownMaterial.get() : m_sharedMaterial.get();
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

// ---- Concrete renderers ----

Color MeshRenderer::color() const {
    const Material* m = activeMaterial();
    return m ? Multiply(m->color(), m_color) : m_color;
}

void MeshRenderer::SetColor(Color color) {
    m_color = color;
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
    float h = m_size * std::fabs(transform()->lossyScale().y);
    context.DrawText(m_text, transform()->position(), h, m_color, m_align, m_bold);
}

MeshPtr MakeMesh(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

SpritePtr MakeSprite(std::string name, Mesh mesh) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), MakeMesh(std::move(mesh))});
}

}  // namespace Engine
