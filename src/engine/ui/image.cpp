/*
 * Turns an image's shape, colours and canvas rectangle into triangles in the shared scratch mesh
 * and submits them as one draw. Draw rejects empty or invisible images first, then builds a panel,
 * ellipse or nine-slice itself and leaves the remaining shapes to DrawIcon. Parts are appended
 * back to front, so the order of calls within a shape decides what covers what. Group alpha is
 * multiplied into the colours on the way, and AddLook hashes the fields that Draw reads, so a new
 * field used in Draw has to be added there as well.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"

namespace Engine::UI {
namespace {
// Multiplies alpha instead of replacing it, so a colour at 0.8 under a group at 0.5 ends at 0.4.
Color Fade(Color c, float alpha) {
    return c.WithAlpha(c.a * alpha);
}
// Alpha is left alone, so shaded parts fade at the same rate as the main colour.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Icons in a unit square around `c` of half size `h`.
void DrawIcon(Mesh& m, ImageShape shape, Vector2 c, float h, Color col) {
    using namespace MeshBuilder;
    Color shade = Darker(col, 0.75f);
    switch (shape) {
        case ImageShape::IconStar:
            Star(m, c, h, h * 0.45f, col);
            break;
        case ImageShape::IconTick:
            Stroke(m,
                   {{c.x - h * 0.7f, c.y},
                    {c.x - h * 0.2f, c.y - h * 0.5f},
                    {c.x + h * 0.75f, c.y + h * 0.6f}},
                   h * 0.3f, col);
            break;
        case ImageShape::IconLock:
            // The half ring sits on the body without a gap: its ends are at 0.2h above the centre,
            // and the body, centred 0.3h below and 1.0h tall, has its top edge at that same
            // height.
            Ring(m, {c.x, c.y + h * 0.2f}, h * 0.32f, h * 0.5f, shade, 16, 0.0f, 180.0f);
            RoundedRect(m, {c.x, c.y - h * 0.3f}, {h * 1.4f, h * 1.0f}, h * 0.18f, col, col);
            Circle(m, {c.x, c.y - h * 0.25f}, h * 0.12f, Darker(col, 0.4f), 10);
            break;
        case ImageShape::IconShuffle:
            // Each arc spans 140 degrees, which leaves 40 degree gaps at the left and right for
            // the two arrowheads.
            Ring(m, c, h * 0.45f, h * 0.72f, col, 18, 20.0f, 160.0f);
            Ring(m, c, h * 0.45f, h * 0.72f, col, 18, 200.0f, 340.0f);
            ConvexPolygon(m,
                          {{c.x - h, c.y + h * 0.1f},
                           {c.x - h * 0.2f, c.y + h * 0.1f},
                           {c.x - h * 0.6f, c.y - h * 0.4f}},
                          col);
            ConvexPolygon(m,
                          {{c.x + h, c.y - h * 0.1f},
                           {c.x + h * 0.6f, c.y + h * 0.4f},
                           {c.x + h * 0.2f, c.y - h * 0.1f}},
                          col);
            break;
        case ImageShape::IconRainbow: {
            const Color bands[] = {Color::FromRGBA32(240, 80, 80), Color::FromRGBA32(250, 170, 60),
                                   Color::FromRGBA32(250, 220, 70), Color::FromRGBA32(90, 200, 110),
                                   Color::FromRGBA32(80, 150, 240)};
            // Five bands of width 0.2h step inwards from radius h. The last runs from 0.2h down to
            // 0, so another band would need thinner ones. The hues are fixed; only the alpha of
            // the image colour is used.
            float r = h;
            for (const Color& b : bands) {
                Ring(m, {c.x, c.y - h * 0.45f}, r - h * 0.2f, r, Fade(b, col.a), 20, 0.0f, 180.0f);
                r -= h * 0.2f;
            }
            break;
        }
        case ImageShape::IconRestart:
            // The ring leaves out the first 60 degrees. Its end at 60 degrees, at middle radius
            // 0.65h, lies near (0.33h, 0.56h), which is about the middle of the arrowhead's base.
            Ring(m, c, h * 0.5f, h * 0.8f, col, 20, 60.0f, 360.0f);
            ConvexPolygon(m,
                          {{c.x + h * 0.35f, c.y + h * 0.95f},
                           {c.x + h * 0.35f, c.y + h * 0.25f},
                           {c.x + h * 0.95f, c.y + h * 0.6f}},
                          col);
            break;
        case ImageShape::IconGear:
            for (int i = 0; i < 8; ++i) {
                // Eight teeth, 45 degrees apart. Their centres lie on the ring's outer radius of
                // 0.75h, so the ring drawn afterwards covers their inner halves and the rest
                // sticks out.
                float a = static_cast<float>(i) * 3.14159265f / 4.0f;
                Vector2 d{std::cos(a), std::sin(a)};
                MeshBuilder::Rect(m, {c.x + d.x * h * 0.75f, c.y + d.y * h * 0.75f},
                                  {h * 0.36f, h * 0.36f}, col);
            }
            Ring(m, c, h * 0.28f, h * 0.75f, col, 20);
            break;
        case ImageShape::IconPlus:
            MeshBuilder::Rect(m, c, {h * 1.6f, h * 0.45f}, col);
            MeshBuilder::Rect(m, c, {h * 0.45f, h * 1.6f}, col);
            break;
        case ImageShape::IconCandy:
            // The wrapper ends go first: their tips reach in to 0.5h, and the disc of radius 0.58h
            // then hides them.
            ConvexPolygon(
                m, {{c.x - h * 0.5f, c.y}, {c.x - h, c.y + h * 0.45f}, {c.x - h, c.y - h * 0.45f}},
                shade);
            ConvexPolygon(
                m, {{c.x + h * 0.5f, c.y}, {c.x + h, c.y - h * 0.45f}, {c.x + h, c.y + h * 0.45f}},
                shade);
            Circle(m, c, h * 0.58f, col, 20);
            Circle(m, {c.x - h * 0.18f, c.y + h * 0.18f}, h * 0.16f, Color{1, 1, 1, 0.6f * col.a},
                   10);
            break;
        case ImageShape::IconIce:
            // The ice colours are fixed, but they still take the image's alpha, so the icon fades
            // along with its screen.
            RoundedRect(m, c, {h * 1.7f, h * 1.7f}, h * 0.3f,
                        Color::FromRGBA32(200, 235, 255).WithAlpha(col.a),
                        Color::FromRGBA32(120, 190, 240).WithAlpha(col.a));
            Stroke(m,
                   {{c.x - h * 0.5f, c.y + h * 0.5f}, {c.x, c.y}, {c.x + h * 0.2f, c.y - h * 0.6f}},
                   h * 0.1f, Color{1, 1, 1, 0.9f * col.a});
            break;
        case ImageShape::IconBox:
            RoundedRect(m, c, {h * 1.7f, h * 1.7f}, h * 0.15f,
                        Color::FromRGBA32(200, 140, 80).WithAlpha(col.a),
                        Color::FromRGBA32(150, 95, 50).WithAlpha(col.a));
            Stroke(m, {{c.x - h * 0.85f, c.y - h * 0.85f}, {c.x + h * 0.85f, c.y + h * 0.85f}},
                   h * 0.18f, Color::FromRGBA32(120, 75, 40).WithAlpha(col.a));
            break;
        case ImageShape::IconJelly:
            RoundedRect(m, {c.x, c.y - h * 0.05f}, {h * 1.8f, h * 1.6f}, h * 0.55f, col, shade);
            Circle(m, {c.x - h * 0.35f, c.y + h * 0.1f}, h * 0.13f, Color{0.1f, 0.1f, 0.15f, col.a},
                   10);
            Circle(m, {c.x + h * 0.35f, c.y + h * 0.1f}, h * 0.13f, Color{0.1f, 0.1f, 0.15f, col.a},
                   10);
            Ellipse(m, {c.x - h * 0.4f, c.y + h * 0.5f}, {h * 0.25f, h * 0.12f},
                    Color{1, 1, 1, 0.5f * col.a}, Color{1, 1, 1, 0.0f}, 12);
            break;
        case ImageShape::IconPlay:
            ConvexPolygon(m,
                          {{c.x - h * 0.5f, c.y - h * 0.7f},
                           {c.x + h * 0.75f, c.y},
                           {c.x - h * 0.5f, c.y + h * 0.7f}},
                          col);
            break;
        case ImageShape::IconClose:
            Stroke(m, {{c.x - h * 0.6f, c.y - h * 0.6f}, {c.x + h * 0.6f, c.y + h * 0.6f}},
                   h * 0.3f, col);
            Stroke(m, {{c.x - h * 0.6f, c.y + h * 0.6f}, {c.x + h * 0.6f, c.y - h * 0.6f}},
                   h * 0.3f, col);
            break;
        case ImageShape::IconCoin:
            // A gold disc with a darker rim, an inner ring and a glint.
            Circle(m, c, h, Darker(col, 0.78f), 24);
            Circle(m, {c.x, c.y + h * 0.04f}, h * 0.86f, col, 24);
            Ring(m, c, h * 0.52f, h * 0.64f, Darker(col, 0.85f), 20);
            Ellipse(m, {c.x - h * 0.32f, c.y + h * 0.38f}, {h * 0.22f, h * 0.12f},
                    Color{1, 1, 1, 0.7f * col.a}, Color{1, 1, 1, 0.0f}, 10);
            break;
        case ImageShape::IconCube: {
            // A block seen from above the corner: a light top and two shaded sides.
            const Vector2 top{c.x, c.y + h * 0.9f}, mid{c.x, c.y + h * 0.05f};
            const Vector2 left{c.x - h * 0.85f, c.y + h * 0.47f};
            const Vector2 right{c.x + h * 0.85f, c.y + h * 0.47f};
            const Vector2 down{c.x, c.y - h * 0.9f};
            const Vector2 leftDown{left.x, c.y - h * 0.43f}, rightDown{right.x, c.y - h * 0.43f};
            // The three faces share the corner `mid` and meet along common edges, so moving one of
            // these points must be done through the shared constants to keep the block closed.
            ConvexPolygon(m, {top, right, mid, left}, col);
            ConvexPolygon(m, {left, mid, down, leftDown}, shade);
            ConvexPolygon(m, {mid, right, rightDown, down}, Darker(col, 0.55f));
            break;
        }
        case ImageShape::IconBroom: {
            // Laid along the diagonal: a handle from the top right, a binding band and
            // a fan of bristles widening towards the bottom left.
            const float k = 0.70710678f;
            // `along` grows towards the bottom left and `across` towards the top left, both in
            // units of h. For example, at(1, 0) is about 0.71h left of and 0.71h below the centre.
            auto at = [&](float along, float across) {
                return Vector2{c.x - (along + across) * k * h, c.y + (across - along) * k * h};
            };
            Stroke(m, {at(-1.2f, 0.0f), at(-0.3f, 0.0f)}, h * 0.16f, Darker(col, 0.6f));
            ConvexPolygon(
                m, {at(-0.38f, -0.2f), at(-0.38f, 0.2f), at(-0.1f, 0.22f), at(-0.1f, -0.22f)},
                shade);
            ConvexPolygon(m, {at(-0.1f, -0.22f), at(-0.1f, 0.22f), at(1.1f, 0.6f), at(1.1f, -0.6f)},
                          col);
            break;
        }
        // An unhandled shape adds no geometry, and Draw then submits nothing for it.
        default:
            break;
    }
}
}  // namespace

namespace {
// One axis of the nine-slice: [0, lo] keeps its size, [size - hi, size] too, the
// middle stretches; borders that do not fit shrink in proportion.
float MapAxis(float v, float size, float lo, float hi, float from, float to, float k) {
    // Worked example: size 100, borders of 20, k 1 and a target from 0 to 30. The borders need 40,
    // so both shrink by 0.75 to 15; v = 10 lands on 7.5 and the middle collapses to the single
    // point 15. Testing that the sum is positive keeps the division valid when there are no
    // borders.
    float a = lo * k, b = hi * k, span = to - from;
    if (a + b > span && a + b > 0) {
        float shrink = span / (a + b);
        a *= shrink;
        b *= shrink;
    }
    // A border of zero width pins the point to the target edge instead of dividing by zero.
    if (v <= lo) return from + (lo > 0 ? v / lo * a : 0.0f);
    if (v >= size - hi) return to - (hi > 0 ? (size - v) / hi * b : 0.0f);
    float middle = size - lo - hi;
    // When the borders take up the whole source there is no middle to stretch, so the fraction
    // falls back to 0.
    return from + a + (middle > 0 ? (v - lo) / middle : 0.0f) * (span - a - b);
}
}  // namespace

// `k` scales just the borders; the overall extent comes from `rect`. Corners therefore keep their
// proportions while they fit, however wide the target is.
Vector2 SlicedSprite::Map(Vector2 p, const Rect& rect, float k) const {
    return {MapAxis(p.x, size.x, left, right, rect.min.x, rect.max.x, k),
            MapAxis(p.y, size.y, bottom, top, rect.min.y, rect.max.y, k)};
}

void Image::AddLook(LookHash& h) const {
    h.Add(static_cast<int>(shape)).Add(color).Add(cornerRadius).Add(shadowOffset).Add(shadowColor);
    h.Add(outlineWidth).Add(outlineColor).Add(topColor);
    // The sprite is hashed by address: assigning another sprite changes the key, while editing the
    // mesh of the current one does not.
    h.Add(static_cast<const void*>(sprite.get()));
}

void Image::Draw(UIDraw& draw, const Rect& rect, Vector2 scale) {
    Mesh& m = draw.scratch;
    // The buffer still holds the geometry of whichever graphic used it last. Clearing it also
    // makes indices start at 0, which the sliced case relies on.
    m.Clear();
    Vector2 size = rect.size();
    if (size.x <= 0 || size.y <= 0) return;
    Vector2 c = rect.center();
    // The smaller axis scale is used for radii, borders and offsets, so uneven scaling does not
    // distort them. A mirrored element has a negative scale, hence the absolute values.
    float k = std::min(std::abs(scale.x), std::abs(scale.y));
    Color fill = Fade(color, draw.alpha);
    // A see-through blocker (an input lock, a hit area) draws nothing at all.
    const bool seen = fill.a > 0 || (shadowOffset > 0 && shadowColor.a > 0) ||
                      (outlineWidth > 0 && outlineColor.a > 0) || topColor.a > 0;
    // Group alpha needs its own test, since the shadow, outline and top colours were checked above
    // before being faded by it.
    if (!seen || draw.alpha <= 0) return;
    switch (shape) {
        case ImageShape::Rect:
            MeshBuilder::Rect(m, c, size, fill);
            break;
        case ImageShape::RoundedPanel: {
            float r = cornerRadius * k;
            if (shadowOffset > 0) {
                float o = shadowOffset * k;
                Color sc = Fade(shadowColor, draw.alpha);
                // The shadow goes in before the panel that covers it. With an offset of 8 at scale
                // 1, a 100 by 40 panel gets a 108 by 48 shadow centred 8 lower, which shows 12
                // below the panel and 4 at each side.
                MeshBuilder::RoundedRect(m, {c.x, c.y - o}, size + Vector2{o, o}, r + o * 0.5f, sc,
                                         sc.WithAlpha(0.0f), 6);
            }
            Color top = topColor.a > 0 ? Fade(topColor, draw.alpha) : fill;
            if (topColor.a > 0) {
                // Lower body in the base colour, a lighter band on top.
                MeshBuilder::RoundedRect(m, c, size, r, fill, fill, 6);
                // The band covers from 42.5% to 97.5% of the height and is inset by 3 units at
                // each side. Its radius shrinks by the same 3 to follow the panel's corner, and is
                // held at 0 for small radii.
                MeshBuilder::RoundedRect(m, {c.x, c.y + size.y * 0.2f},
                                         {size.x - 6 * k, size.y * 0.55f},
                                         std::max(0.0f, r - 3 * k), top, fill, 6);
            } else {
                MeshBuilder::RoundedRect(m, c, size, r, fill, fill, 6);
            }
            if (outlineWidth > 0)
                MeshBuilder::RoundedRectOutline(m, c, size, r, outlineWidth * k,
                                                Fade(outlineColor, draw.alpha), 6);
            break;
        }
        case ImageShape::Circle:
            MeshBuilder::Ellipse(m, c, size * 0.5f, fill, fill, 28);
            if (outlineWidth > 0)
                MeshBuilder::Ring(m, c, size.x * 0.5f - outlineWidth * k, size.x * 0.5f,
                                  Fade(outlineColor, draw.alpha), 28);
            break;
        case ImageShape::Sliced: {
            // Without a sprite the mesh stays empty and the final check skips the draw.
            if (!sprite) break;
            const Mesh& art = sprite->mesh;
            for (size_t i = 0; i < art.vertices.size(); ++i) {
                Vector2 p = sprite->Map({art.vertices[i].x, art.vertices[i].y}, rect, k);
                // Art may carry fewer colours than vertices; the rest count as white, so they show
                // the plain fill colour after the tint is multiplied in.
                Color v = i < art.colors.size() ? art.colors[i] : Color::white();
                m.AddVertex({p.x, p.y, 0.0f},
                            {v.r * fill.r, v.g * fill.g, v.b * fill.b, v.a * fill.a});
            }
            // Vertices were copied one for one into an empty mesh, so the art's indices are valid
            // unchanged. A trailing group of fewer than three indices is ignored.
            for (size_t t = 0; t + 2 < art.triangles.size(); t += 3)
                m.AddTriangle(art.triangles[t], art.triangles[t + 1], art.triangles[t + 2]);
            break;
        }
        default:
            // Icons stay square and centred, sized by the shorter side: a 100 by 60 rectangle
            // gives a half size of 30.
            DrawIcon(m, shape, c, std::min(size.x, size.y) * 0.5f, fill);
            break;
    }
    if (!m.empty()) draw.context.DrawWorldMesh(m);
}

}  // namespace Engine::UI
