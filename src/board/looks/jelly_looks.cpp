// Jelly bodies, faces, leaves and candies, and the glue that keeps them in step
// with the block (colour, wobble, merge squash).
//   helpers          colour maths, the deformable rounded outline
//   JellyBodyRenderer
//   faces            eye and mouth styles, JellyFaceRenderer
//   leaves           leaf meshes per colour
//   CandyRenderer
//   JellyLook
#include <array>
#include <cmath>
#include <cstddef>

#include "board/candy_block.h"
#include "board/group_leaf.h"
#include "board/jelly_block.h"
#include "board/looks/board_looks.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/transform.h"
#include "engine/transform_stamp.h"

namespace Tavo::Features::GamePlay {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
namespace MB = Engine::MeshBuilder;

// ---- helpers ----
namespace {
Color Shade(Color c, float k) {
    return {Engine::Mathf::Clamp01(c.r * k), Engine::Mathf::Clamp01(c.g * k),
            Engine::Mathf::Clamp01(c.b * k), c.a};
}
Color Lighten(Color c, float t) {
    return Color::Lerp(c, Color::white().WithAlpha(c.a), t);
}
float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
Color Hue(float degrees) {
    float h = std::fmod(degrees, 360.0f) / 60.0f;
    if (h < 0) h += 6.0f;
    float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Color c[6] = {{1, x, 0, 1}, {x, 1, 0, 1}, {0, 1, x, 1},
                  {0, x, 1, 1}, {x, 0, 1, 1}, {1, 0, x, 1}};
    Color out = c[std::min(5, static_cast<int>(h))];
    return Lighten(out, 0.15f);
}

// Outline of a rounded rectangle with extra points along the sides, so the shape
// can bend smoothly when its top edge moves. Fills `pts` (kept between frames, so
// drawing allocates nothing once warm).
void BendableOutline(std::vector<Vector2>& pts, Vector2 c, Vector2 size, float radius) {
    pts.clear();
    Vector2 h = size * 0.5f;
    radius = std::min(radius, std::min(h.x, h.y));
    const int arc = 3, side = 2;
    const Vector2 corners[4] = {{h.x - radius, h.y - radius},
                                {-h.x + radius, h.y - radius},
                                {-h.x + radius, -h.y + radius},
                                {h.x - radius, -h.y + radius}};
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s <= arc; ++s) {
            float deg = (90.0f * k + 90.0f * s / arc) * Engine::Mathf::Deg2Rad;
            pts.push_back(c + corners[k] + Vector2{std::cos(deg), std::sin(deg)} * radius);
        }
        // Straight side to the next corner, subdivided.
        Vector2 edge{std::cos((90.0f * (k + 1)) * Engine::Mathf::Deg2Rad),
                     std::sin((90.0f * (k + 1)) * Engine::Mathf::Deg2Rad)};
        Vector2 from = c + corners[k] + edge * radius;
        Vector2 to = c + corners[(k + 1) % 4] + edge * radius;
        for (int s = 1; s < side; ++s)
            pts.push_back(Vector2::LerpUnclamped(from, to, static_cast<float>(s) / side));
    }
}

}  // namespace

// ---- JellyBodyRenderer ----

JellyBodyRenderer::Shape JellyBodyRenderer::CurrentShape() const {
    const Vector3 position = transform()->position(), scale = transform()->lossyScale();
    const Engine::Material* m = activeMaterial();
    const uint64_t version = m ? m->version() : 0;
    ShapeMemo& memo = m_shapeMemo;
    if (memo.valid && memo.material == m && memo.version == version &&
        Engine::SameBits(memo.position, position) && Engine::SameBits(memo.scale, scale))
        return memo.shape;
    memo = {true, m, version, position, scale, ShapeAt(position, scale)};
    return memo.shape;
}

JellyBodyRenderer::Shape JellyBodyRenderer::ShapeAt(Vector3 position, Vector3 s) const {
    Shape shape;
    const Engine::Material* m = activeMaterial();
    shape.centre = position.xy();
    shape.size = {std::fabs(s.x) - kGap, std::fabs(s.y) - kGap};
    Engine::Vector4 top = m ? m->GetVector(JellyBlockRenderer::kTopOffset) : Engine::Vector4{};
    // Small bodies bend less: the offset is meant for a body a whole node wide.
    Vector2 offset =
        Vector2{top.x, top.z} * std::min(1.0f, std::max(shape.size.x, shape.size.y) + kGap);
    // A jelly leans and stretches, it never shears: however far the merge squash
    // or the wobble pulls the top edge, it moves at most an eighth of the body's
    // width sideways and a third of its height up (a quarter down).
    float w = std::max(0.0f, shape.size.x), h = std::max(0.0f, shape.size.y);
    shape.offset = {Engine::Mathf::Clamp(offset.x, -0.125f * w, 0.125f * w),
                    Engine::Mathf::Clamp(offset.y, -0.25f * h, 0.34f * h)};
    // In steps of 1/128 of a unit (well under a pixel): a body at rest whose soft
    // body still trembles by a hair then draws the same, frame after frame, and
    // its kept drawing is reused.
    shape.offset = {std::round(shape.offset.x * 128.0f) / 128.0f,
                    std::round(shape.offset.y * 128.0f) / 128.0f};
    return shape;
}

Vector2 JellyBodyRenderer::Bend(const Shape& shape, Vector2 p) {
    // The higher a point sits in the body, the more it follows the top edge; the
    // sideways lean grows with the square of the height, so the sides curve instead
    // of forming a parallelogram, and a body stretched up gets narrower.
    float height = std::max(0.001f, shape.size.y);
    float t = Engine::Mathf::Clamp01((p.y - (shape.centre.y - height * 0.5f)) / height);
    float narrow = 1.0f / std::sqrt(1.0f + std::max(0.0f, shape.offset.y / height));
    return {shape.centre.x + (p.x - shape.centre.x) * narrow + shape.offset.x * t * t,
            p.y + shape.offset.y * t};
}

uint64_t JellyBodyRenderer::LookKey() const {
    // The drawing reads only the shape and the material (the shape is found once:
    // every key of the board is asked for every frame).
    const Engine::Material* m = activeMaterial();
    const Shape shape = CurrentShape();
    Engine::LookHash h;
    h.Add(shape.centre).Add(shape.size).Add(shape.offset);
    if (m) h.Add(m->color()).Add(m->secondaryColor()).Add(m->GetFloat("_Rainbow"));
    if (face) h.Add(face->CheeksKey());
    return h.value();
}

void JellyBodyRenderer::Render(Engine::RenderContext& context) {
    const Engine::Material* m = activeMaterial();
    const Shape shape = CurrentShape();
    const Vector2 size = shape.size;
    if (size.x <= 0.01f || size.y <= 0.01f) return;
    Color base = m ? m->color() : Color::white();
    Color rim = m ? m->secondaryColor() : Shade(base, 0.6f);
    bool rainbow = m && m->GetFloat("_Rainbow") > 0.5f;
    Vector2 c = shape.centre;
    float radius = std::min(0.14f, 0.3f * std::min(size.x, size.y));

    static thread_local Mesh mesh;
    static thread_local std::vector<Vector2> outer, body;
    static thread_local std::vector<Color> colours;
    mesh.Clear();
    // Dark outline, then the body with a light centre and deeper rim.
    BendableOutline(outer, c, size + Vector2{0.04f, 0.04f}, radius + 0.02f);
    BendableOutline(body, c, size, radius);
    for (auto& q : outer)
        q = Bend(shape, q);
    for (auto& q : body)
        q = Bend(shape, q);
    Color outline = Shade(rainbow ? Color::FromRGBA32(90, 60, 140) : rim, 0.55f);
    // The outline is a ring (not a filled shape under the body), and the body is
    // filled in horizontal slabs: both keep software drawing cheap.
    int ringBase = mesh.vertexCount();
    for (size_t i = 0; i < outer.size(); ++i) {
        mesh.AddVertex(outer[i], outline);
        mesh.AddVertex(body[i], outline);
    }
    int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        mesh.AddTriangle(ringBase + 2 * i, ringBase + 2 * j, ringBase + 2 * j + 1);
        mesh.AddTriangle(ringBase + 2 * i, ringBase + 2 * j + 1, ringBase + 2 * i + 1);
    }
    colours.clear();
    float bottom = c.y - size.y * 0.5f;
    for (size_t i = 0; i < body.size(); ++i) {
        float t = Engine::Mathf::Clamp01((body[i].y - bottom) / size.y);
        if (rainbow) {
            Vector2 d = body[i] - c;
            colours.push_back(Hue(std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg + 30.0f));
        } else {
            // Deep at the bottom, light towards the top.
            colours.push_back(Color::Lerp(Color::Lerp(rim, base, 0.45f), Lighten(base, 0.22f), t));
        }
    }
    MB::ConvexFill(mesh, body, colours);
    // Gloss: a soft highlight near the top-left and a bright dot.
    float k = std::min(size.x, size.y);
    Vector2 gloss = Bend(shape, c + Vector2{-size.x * 0.2f, size.y * 0.3f});
    MB::Ellipse(mesh, gloss, {std::max(0.04f, size.x * 0.2f), std::max(0.02f, k * 0.09f)},
                Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.05f}, 10);
    MB::Circle(mesh, gloss + Vector2{size.x * 0.27f, k * 0.01f}, k * 0.04f, Color{1, 1, 1, 0.8f},
               8);
    // A darker band along the bottom gives the body weight.
    Vector2 foot = Bend(shape, c + Vector2{0.0f, -size.y * 0.36f});
    MB::Ellipse(mesh, foot, {size.x * 0.36f, k * 0.08f}, Shade(base, 0.8f).WithAlpha(0.35f),
                Shade(base, 0.8f).WithAlpha(0.0f), 12);
    if (face) face->DrawCheeks(mesh);
    context.DrawWorldMesh(mesh);
}

// ---- faces ----
namespace {
// Eye styles: 0 dots, 1 tall ovals, 2 happy arcs, 3 sleepy lines, 4 big eyes with
// pupils, 5 stars. Mouth styles: 0 smile, 1 open with tongue, 2 small "o", 3 cat "w".
void DrawEye(Mesh& m, int style, Vector2 at, float u, float blink, Color ink, bool left) {
    float open = 1.0f - 0.9f * blink;
    switch (style) {
        case 1:
            MB::Ellipse(m, at, {0.06f * u, 0.11f * u * open}, ink, ink, 8);
            MB::Circle(m, at + Vector2{0.02f * u, 0.04f * u * open}, 0.022f * u, Color::white(), 6);
            break;
        case 2: {
            static thread_local std::vector<Vector2> arc;
            arc.clear();
            for (int i = 0; i <= 6; ++i) {
                float a = (20.0f + 140.0f * i / 6.0f) * Engine::Mathf::Deg2Rad;
                arc.push_back(at + Vector2{std::cos(a) * 0.08f * u,
                                           std::sin(a) * 0.07f * u * open - 0.03f * u});
            }
            MB::Stroke(m, arc, 0.035f * u, ink);
            break;
        }
        case 3:
            MB::Stroke(m,
                       {at + Vector2{-0.08f * u, (left ? 0.015f : -0.015f) * u},
                        at + Vector2{0.08f * u, 0}},
                       0.035f * u, ink);
            break;
        case 4:
            MB::Ellipse(m, at, {0.1f * u, 0.1f * u * open}, Color::white(), Color::white(), 10);
            MB::Circle(m, at + Vector2{0.02f * u, -0.01f * u}, 0.055f * u * std::max(0.2f, open),
                       ink, 10);
            break;
        case 5:
            MB::Star(m, at, 0.1f * u, 0.045f * u * open, Color::FromRGBA32(255, 220, 60));
            MB::Star(m, at, 0.065f * u, 0.03f * u * open, ink);
            break;
        case 0:
        default:
            MB::Ellipse(m, at, {0.075f * u, 0.075f * u * open}, ink, ink, 8);
            MB::Circle(m, at + Vector2{0.025f * u, 0.025f * u * open}, 0.024f * u, Color::white(),
                       6);
            break;
    }
}

void DrawMouth(Mesh& m, int style, Vector2 at, float u, float anim, Color ink) {
    float grin = 1.0f + 0.35f * std::sin(anim * Engine::Mathf::PI);
    switch (style) {
        case 1:
            MB::Ellipse(m, at, {0.09f * u * grin, 0.065f * u}, Color::FromRGBA32(90, 20, 30),
                        Color::FromRGBA32(60, 10, 20), 10);
            MB::Ellipse(m, at + Vector2{0, -0.03f * u}, {0.05f * u, 0.025f * u},
                        Color::FromRGBA32(240, 110, 120), Color::FromRGBA32(220, 90, 100), 10);
            break;
        case 2:
            MB::Ring(m, at, 0.025f * u * grin, 0.05f * u * grin, ink, 12);
            break;
        case 3: {
            static thread_local std::vector<Vector2> w;
            w.clear();
            for (int i = 0; i <= 8; ++i) {
                float t = i / 8.0f;
                float x = (t - 0.5f) * 0.2f * u * grin;
                float y = -std::fabs(std::sin(t * 2.0f * Engine::Mathf::PI)) * 0.035f * u;
                w.push_back(at + Vector2{x, y});
            }
            MB::Stroke(m, w, 0.03f * u, ink);
            break;
        }
        case 0:
        default: {
            static thread_local std::vector<Vector2> arc;
            arc.clear();
            for (int i = 0; i <= 8; ++i) {
                float a = (200.0f + 140.0f * i / 8.0f) * Engine::Mathf::Deg2Rad;
                arc.push_back(at + Vector2{std::cos(a) * 0.1f * u * grin,
                                           std::sin(a) * 0.06f * u + 0.04f * u});
            }
            MB::Stroke(m, arc, 0.035f * u, ink);
            break;
        }
    }
}

// Whether an expression with this mouth shows cheeks.
bool HasCheeks(int mouth) {
    return mouth == 0 || mouth == 3;
}

// The see-through cheeks of a face centred at `c` with size unit `u`.
void AddCheeks(Mesh& mesh, Vector2 c, float u) {
    const Color blush = Color::FromRGBA32(255, 120, 140, 90);
    for (float side : {-0.3f, 0.3f})
        MB::Ellipse(mesh, c + Vector2{side * u, -0.06f * u}, {0.06f * u, 0.035f * u}, blush, blush,
                    10);
}

// A face's animation advances in eight steps, as a drawn blink does (a step every
// two or three frames): the same step looks the same on every face of its kind,
// so its pixels are drawn once and copied, and a face redraws less often.
constexpr float kAnimationSteps = 8.0f;

// The size unit a face is drawn with, in steps of 1/64 of a world unit (a fraction
// of a pixel): a face being scaled (a pop, a squash) passes through the sizes
// other faces passed through before.
float DrawnUnit(float unit) {
    return std::round(unit * 64.0f) / 64.0f;
}

// The step of an expression's animation drawn now, in [0, 1); -1 while it rests.
float AnimationStep(const FaceExpression& e) {
    const float progress = e.animationProgress();
    if (!(progress >= 0.0f && progress < 1.0f)) return -1.0f;
    return std::floor(progress * kAnimationSteps) / kAnimationSteps;
}
}  // namespace

const FaceExpression* JellyFaceRenderer::Drawn() const {
    const FaceExpression* e = face ? face->shownExpression() : nullptr;
    if (!e || !e->gameObject()->activeInHierarchy() || Unit() <= 0.01f) return nullptr;
    return e;
}

uint64_t JellyFaceRenderer::LookKey() const {
    Engine::Vector3 anchor;
    const uint64_t look = PlacedLook(anchor);
    return Engine::LookHash().Add(look).Add(anchor).value();
}

uint64_t JellyFaceRenderer::PlacedLook(Engine::Vector3& anchor) const {
    const FaceExpression* e = Drawn();
    if (!e) return 0;
    anchor = Engine::Vector3(Centre());
    const bool ownCheeks = HasCheeks(e->mouth) && !(body && body->face == this);
    return Engine::LookHash()
        .Add(e->eyes)
        .Add(e->mouth)
        .Add(static_cast<int>(colour))
        .Add(DrawnUnit(Unit()))
        .Add(AnimationStep(*e))
        .Add(static_cast<int>(ownCheeks))
        .value();
}

float JellyFaceRenderer::Unit() const {
    Vector3 s = transform()->lossyScale();
    float u = std::min(std::fabs(s.x), std::fabs(s.y));
    if (body) {
        Vector3 bs = body->transform()->lossyScale();
        u = std::min(u, 1.1f * std::min(std::fabs(bs.x), std::fabs(bs.y)));
    }
    return u;
}

Vector2 JellyFaceRenderer::Centre() const {
    Vector2 c = transform()->position().xy();
    if (body) {
        JellyBodyRenderer::Shape shape = body->CurrentShape();
        c = JellyBodyRenderer::Bend(shape, shape.centre + Vector2{0.0f, 0.08f * shape.size.y});
    }
    return c;
}

const FaceExpression* JellyFaceRenderer::CheeksShown() const {
    const FaceExpression* e = face ? face->shownExpression() : nullptr;
    if (!e || !isVisible() || !e->gameObject()->activeInHierarchy() || !HasCheeks(e->mouth))
        return nullptr;
    return e;
}

uint64_t JellyFaceRenderer::CheeksKey() const {
    const FaceExpression* e = CheeksShown();
    if (!e) return 0;
    return Engine::LookHash().Add(static_cast<const void*>(e)).Add(Unit()).Add(Centre()).value();
}

void JellyFaceRenderer::DrawCheeks(Mesh& mesh) const {
    if (!CheeksShown()) return;
    const float u = Unit();
    if (u <= 0.01f) return;
    AddCheeks(mesh, Centre(), u);
}

void JellyFaceRenderer::Render(Engine::RenderContext& context) {
    const FaceExpression* e = Drawn();
    if (!e) return;
    const float u = DrawnUnit(Unit());
    const float step = AnimationStep(*e);
    const bool playing = step >= 0.0f;
    const float blink = playing ? std::sin(step * Engine::Mathf::PI) : 0.0f;
    Color bodyColour = colour == Common::JellyType::Rainbow ? Color::white()
                                                            : MaterialConfig::PaletteColor(colour);
    Color ink = Luminance(bodyColour) < 0.33f ? Color::FromRGBA32(250, 250, 245)
                                              : Color::FromRGBA32(30, 24, 40);
    // Drawn around its own centre and placed on whole pixels where the face object
    // was moved (the wobble and the merge squash move it): a little above the
    // body's centre, carried along by the body's bend, so it never slides off into
    // the next cell.
    const Vector2 c{};
    static thread_local Mesh mesh;
    mesh.Clear();
    DrawEye(mesh, e->eyes, c + Vector2{-0.2f * u, 0.08f * u}, u, e->eyes == 2 ? 0.0f : blink, ink,
            true);
    DrawEye(mesh, e->eyes, c + Vector2{0.2f * u, 0.08f * u}, u, e->eyes == 2 ? 0.0f : blink, ink,
            false);
    DrawMouth(mesh, e->mouth, c + Vector2{0.0f, -0.13f * u}, u, playing ? step : 0.0f, ink);
    // Cheeks: drawn by the body when it knows this face, else here.
    if (HasCheeks(e->mouth) && !(body && body->face == this)) AddCheeks(mesh, c, u);
    context.DrawPlacedMesh(mesh, Engine::Vector3(Centre()));
}

// ---- leaves ----
namespace {
// A leaf in its own units (about 0.6 tall, standing on the origin): one leaf,
// a pair or a three-leaf sprout, in a green chosen per colour; the rainbow one is
// a little star on a stem.
Mesh LeafMesh(int colourValue) {
    Mesh m;
    Color stem = Color::FromRGBA32(70, 120, 40);
    MB::Stroke(m, {{0, 0}, {0.02f, 0.25f}}, 0.05f, stem);
    if (colourValue == static_cast<int>(Common::JellyType::Rainbow)) {
        MB::Star(m, {0.02f, 0.36f}, 0.16f, 0.07f, Color::FromRGBA32(255, 210, 60));
        MB::Star(m, {0.02f, 0.36f}, 0.1f, 0.045f, Color::FromRGBA32(255, 245, 200));
        return m;
    }
    const Color greens[3] = {Color::FromRGBA32(90, 190, 70), Color::FromRGBA32(60, 160, 90),
                             Color::FromRGBA32(140, 200, 60)};
    Color g = greens[colourValue % 3];
    Color light = Lighten(g, 0.3f);
    int shape = colourValue % 3;
    auto leaf = [&](Vector2 base, float angle, float len) {
        float a = angle * Engine::Mathf::Deg2Rad;
        Vector2 dir{std::cos(a), std::sin(a)};
        Vector2 n{-dir.y, dir.x};
        Vector2 mid = base + dir * (len * 0.5f);
        MB::ConvexPolygon(
            m, {base, mid + n * (len * 0.28f), base + dir * len, mid - n * (len * 0.28f)}, g);
        MB::Stroke(m, {base, base + dir * (len * 0.8f)}, 0.015f, light);
    };
    if (shape == 0) {
        leaf({0.02f, 0.22f}, 60.0f, 0.32f);
    } else if (shape == 1) {
        leaf({0.02f, 0.22f}, 40.0f, 0.28f);
        leaf({0.02f, 0.22f}, 140.0f, 0.28f);
    } else {
        leaf({0.02f, 0.24f}, 30.0f, 0.24f);
        leaf({0.02f, 0.24f}, 90.0f, 0.26f);
        leaf({0.02f, 0.24f}, 150.0f, 0.24f);
    }
    return m;
}

// Every jelly carries a sprout for each colour; the meshes never change once built,
// so all jellies share one per colour instead of holding a copy each (a busy board
// keeps a few thousand sprouts in the pool).
Engine::MeshPtr SharedLeafMesh(int colourValue) {
    static std::array<Engine::MeshPtr, Common::kJellyColorCount + 2> meshes;
    auto index = static_cast<std::size_t>(colourValue);
    if (index >= meshes.size()) return Engine::MakeMesh(LeafMesh(colourValue));
    if (!meshes[index]) meshes[index] = Engine::MakeMesh(LeafMesh(colourValue));
    return meshes[index];
}
}  // namespace

bool LeafLookRenderer::Placement(float& degrees, Vector2& scale) const {
    const Engine::Quaternion q = transform()->rotation();
    if (q.x != 0.0f || q.y != 0.0f) return false;
    // Whole degrees move a leaf's tip by a third of a pixel at most, and a
    // swinging leaf then passes through the turns other leaves passed through.
    degrees = std::round(2.0f * std::atan2(q.z, q.w) * Engine::Mathf::Rad2Deg);
    const Vector3 s = transform()->lossyScale();
    scale = {std::round(s.x * 64.0f) / 64.0f, std::round(s.y * 64.0f) / 64.0f};
    return true;
}

uint64_t LeafLookRenderer::PlacedLook(Vector3& anchor) const {
    float degrees = 0.0f;
    Vector2 scale;
    if (!mesh() || !Placement(degrees, scale)) return 0;
    anchor = transform()->position();
    return Engine::LookHash()
        .Add(static_cast<const void*>(mesh().get()))
        .Add(color())
        .Add(degrees)
        .Add(scale)
        .value();
}

uint64_t LeafLookRenderer::LookKey() const {
    Vector3 anchor;
    const uint64_t look = PlacedLook(anchor);
    return look ? Engine::LookHash().Add(look).Add(anchor).value() : MeshRenderer::LookKey();
}

void LeafLookRenderer::Render(Engine::RenderContext& context) {
    float degrees = 0.0f;
    Vector2 scale;
    if (!mesh() || !Placement(degrees, scale)) {
        MeshRenderer::Render(context);
        return;
    }
    static thread_local Mesh placed;
    placed = *mesh();
    const float r = degrees * Engine::Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    for (Vector3& v : placed.vertices) {
        const float x = v.x * scale.x, y = v.y * scale.y;
        v = {x * cs - y * sn, x * sn + y * cs, 0.0f};
    }
    context.DrawPlacedMesh(placed, transform()->position(), color());
}

// ---- CandyRenderer ----

uint64_t CandyRenderer::LookKey() const {
    return Engine::LookHash()
        .Add(transform()->position())
        .Add(transform()->lossyScale())
        .Add(candy ? candy->topOffset : Vector2{})
        .value();
}

void CandyRenderer::Render(Engine::RenderContext& context) {
    Vector3 p = transform()->position();
    Vector3 s = transform()->lossyScale();
    Vector2 size{std::fabs(s.x) - 0.05f, std::fabs(s.y) - 0.05f};
    if (size.x <= 0.01f || size.y <= 0.01f) return;
    float u = std::min(size.x, size.y);
    Vector2 c = p.xy();
    Vector2 shadeShift = candy ? candy->topOffset : Vector2{};
    static thread_local Mesh mesh;
    mesh.Clear();
    // A soft tile so the candy reads as a block of its own.
    MB::RoundedRect(mesh, c, size, std::min(0.12f, 0.3f * u), Color{1, 1, 1, 0.35f},
                    Color{1, 1, 1, 0.2f});
    MB::RoundedRectOutline(mesh, c, size, std::min(0.12f, 0.3f * u), 0.02f, Color{1, 1, 1, 0.55f});
    Color pink = Color::FromRGBA32(255, 92, 160);
    Color wrap = Color::FromRGBA32(255, 150, 200);
    float r = 0.26f * u;
    // Wrapper ends.
    MB::ConvexPolygon(mesh,
                      {c + Vector2{-r * 0.8f, 0}, c + Vector2{-r * 1.75f, r * 0.75f},
                       c + Vector2{-r * 1.75f, -r * 0.75f}},
                      wrap);
    MB::ConvexPolygon(mesh,
                      {c + Vector2{r * 0.8f, 0}, c + Vector2{r * 1.75f, -r * 0.75f},
                       c + Vector2{r * 1.75f, r * 0.75f}},
                      wrap);
    MB::Circle(mesh, c, r * 1.06f, Shade(pink, 0.7f), 20);
    MB::Ellipse(mesh, c + shadeShift * u, {r, r}, Lighten(pink, 0.35f), pink, 20);
    // Swirl stripes.
    for (int i = 0; i < 3; ++i)
        MB::Ring(mesh, c, r * (0.25f + 0.25f * i), r * (0.36f + 0.25f * i), Color{1, 1, 1, 0.85f},
                 14, 30.0f + 120.0f * i, 130.0f + 120.0f * i);
    MB::Ellipse(mesh, c + Vector2{-r * 0.35f, r * 0.45f} + shadeShift * u, {r * 0.32f, r * 0.16f},
                Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0.1f}, 10);
    context.DrawWorldMesh(mesh);
}

// ---- JellyLook ----

void JellyLook::OnEnable() {
    if (jelly) jelly->SetActivePhysic(true);
    if (softBody) softBody->Init();
    m_Applied = false;
}

void JellyLook::ApplyColour() {
    if (!jelly) return;
    m_Colour = jelly->type;
    m_Applied = true;
    if (body && materials) body->SetSharedMaterial(materials->GetMaterialByType(m_Colour));
    if (face) face->SetExpression(m_Colour);
    if (faceRenderer) faceRenderer->colour = m_Colour;
    SwingShownLeaf();
}

void JellyLook::SwingShownLeaf() {
    if (!leafSwing || !jelly || !jelly->groupLeaf) return;
    const GroupLeaf& leaves = *jelly->groupLeaf;
    Engine::GameObject* shown = nullptr;
    const auto index = static_cast<std::size_t>(m_Colour);
    if (m_Colour == Common::JellyType::Rainbow)
        shown = leaves.rainbow;
    else if (index < leaves.listColorLeaf.size())
        shown = leaves.listColorLeaf[index];
    Engine::Transform* target = shown ? shown->transform() : nullptr;
    if (leafSwing->leafTransform == target) return;
    leafSwing->leafTransform = target;
    // A leaf that comes into view starts at rest, as one enabled afresh does.
    leafSwing->Init();
}

void JellyLook::LateUpdate() {
    if (!jelly) return;
    if (!m_Applied || jelly->type != m_Colour) ApplyColour();
    if (faceRenderer && body) {
        // The face object's depth springs with the soft-body point; drawn at that
        // depth, the face of an upper block would now and then sink behind the
        // bodies and sprouts of the blocks below it. It is drawn at least as far in
        // front as its body's resting face depth (nearer still while merging).
        float faceZ = faceRenderer->transform()->position().z;
        float restZ = body->transform()->position().z + kFaceDepth;
        faceRenderer->SetSortingDepth(std::min(faceZ, restZ));
    }
    if (softBody && !jelly->IsPhysicActive()) {
        // The merge animation drives the squash while the wobble is off.
        softBody->SetOffset(jelly->bodyOffset.x, jelly->bodyOffset.y);
    }
}

void JellyLook::FollowOffset(Vector3) {
    if (!jelly || !jelly->groupLeaf || !body) {
        m_LeafFollowedStep = false;
        return;
    }
    Engine::Transform* leaf = jelly->groupLeaf->transform();
    Engine::Transform* block = jelly->transform();
    // Told by a soft-body step on the body itself (as the looks build it), the
    // body's world position and scale are the step's, already worked out.
    const bool fromStep =
        softBody && softBody->offsetFromStep() && softBody->transform() == body->transform();
    const Vector3 bodyPosition = fromStep ? softBody->ownPosition() : body->transform()->position();
    const Vector3 bodyScale = fromStep ? softBody->ownScale() : body->transform()->lossyScale();
    // The leaf stands on the middle of the body's (bent) top edge.
    JellyBodyRenderer::Shape shape = body->ShapeAt(bodyPosition, bodyScale);
    Vector2 topEdge = JellyBodyRenderer::Bend(
        shape, shape.centre + Vector2{0.0f, shape.size.y * 0.5f + JellyBodyRenderer::kGap * 0.5f});
    // Depth: every body of a container is drawn first, then every leaf, then every
    // face, so a lower block's sprout never covers the face of the block above it.
    // Bodies rest 0 to 0.6 behind their container and faces 0.1 to 0.7 in front,
    // so leaves go just in front of the container; a block lifted by the merge
    // animation takes its leaf along.
    float lift = std::min(0.0f, block->localPosition().z);
    float containerZ = bodyPosition.z - block->localPosition().z;
    const Vector3 target{topEdge.x, topEdge.y - 0.04f, containerZ + lift + kLeafDepth};
    // The body's shape moves in steps finer than a pixel, so a trembling body
    // mostly asks for the place the leaf group already has: where the block (its
    // parent, the body's too) stands as at the last step, that is the same local
    // position, and working it out again is skipped.
    const bool stands = fromStep && m_LeafFollowedStep && softBody->standsAsLastStep() &&
                        body->transform()->parent() == block && leaf->parent() == block &&
                        Engine::SameBits(target, m_LeafTarget) &&
                        Engine::SameBits(leaf->localPosition(), m_LeafLocal);
    if (!stands) leaf->SetPosition(target);
    m_LeafFollowedStep = fromStep;
    m_LeafTarget = target;
    m_LeafLocal = leaf->localPosition();
}

// ---- building the looks of one jelly, one candy ----
namespace {
void AddJellyLook(JellyBlock& jelly, const std::shared_ptr<MaterialConfig>& materials) {
    if (!jelly.body || !jelly.face) return;
    auto* bodyRenderer = jelly.body->AddComponent<JellyBodyRenderer>();
    auto* soft = jelly.body->AddComponent<JellyBlockRenderer>();
    soft->meshRenderer = bodyRenderer;
    soft->face = jelly.face;
    soft->mass = 1.0f;
    soft->stiffness = 0.1f;
    soft->damping = 0.06f;
    soft->gravityScale = 0.02f;
    soft->maxDistance = 0.18f;
    jelly.jellyRenderer = soft;

    auto* face = jelly.face->AddComponent<JellyFace>();
    for (int i = 0; i <= Common::kJellyColorCount + 1; ++i) {
        Engine::GameObject* look =
            Engine::GameObject::Create("expression_" + std::to_string(i), jelly.face->transform());
        auto* e = look->AddComponent<FaceExpression>();
        if (i >= 1 && i <= Common::kJellyColorCount) {
            e->eyes = (i - 1) % 5;
            e->mouth = (i - 1) / 5;
        } else if (i == static_cast<int>(Common::JellyType::Rainbow)) {
            e->eyes = 5;
            e->mouth = 1;
        }
        e->animationLength = e->eyes == 2 ? 0.5f : 0.3f;
        look->SetActive(false);
        face->faceExpressions.push_back(e);
    }
    auto* faceRenderer = jelly.face->AddComponent<JellyFaceRenderer>();
    faceRenderer->face = face;
    faceRenderer->body = bodyRenderer;
    bodyRenderer->face = faceRenderer;

    LeafRenderer* leafSwing = nullptr;
    if (jelly.groupLeaf) {
        auto& looks = jelly.groupLeaf->listColorLeaf;
        for (int i = 0; i < static_cast<int>(looks.size()); ++i)
            looks[i]->AddComponent<LeafLookRenderer>()->SetMesh(SharedLeafMesh(i));
        if (Engine::GameObject* rainbow = jelly.groupLeaf->rainbow)
            rainbow->AddComponent<LeafLookRenderer>()->SetMesh(
                SharedLeafMesh(static_cast<int>(Common::JellyType::Rainbow)));
        // The leaves sit on the group's origin, so the group's swing is theirs.
        leafSwing = jelly.groupLeaf->gameObject()->AddComponent<LeafRenderer>();
        leafSwing->maxDistance = 0.15f;
        leafSwing->volume = 0.6f;
        leafSwing->gravityScale = 0.05f;
    }

    auto* look = jelly.gameObject()->AddComponent<JellyLook>();
    look->jelly = &jelly;
    look->softBody = soft;
    look->body = bodyRenderer;
    look->face = face;
    look->faceRenderer = faceRenderer;
    look->leafSwing = leafSwing;
    look->materials = materials;
    soft->AddOffsetListener([look](Vector3 offset) { look->FollowOffset(offset); });
}
}  // namespace

void AddContainerLooks(Engine::GameObject& root, std::shared_ptr<MaterialConfig> materials) {
    root.ForEachInHierarchy([&](Engine::GameObject* o) {
        if (auto* jelly = o->GetComponent<JellyBlock>()) AddJellyLook(*jelly, materials);
        if (auto* candy = o->GetComponent<CandyBlock>())
            if (candy->body) candy->body->AddComponent<CandyRenderer>()->candy = candy;
    });
}

}  // namespace Tavo::Features::GamePlay
