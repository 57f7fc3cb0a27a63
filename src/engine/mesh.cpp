/*
 * Edits mesh data and builds flat shapes out of coloured triangles. The builders append to the
 * mesh they are given, so many shapes can share one; each notes the vertex count before adding its
 * own vertices and offsets its triangle indices by it. Curved shapes first write their outline
 * into a per-thread scratch list, using cached sines and cosines. Fan then either joins the rim to
 * a centre vertex, when centre and rim colours differ, or passes the outline on to Slabs, which
 * needs no centre vertex.
 */
#include "engine/mesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

void Mesh::Clear() {
    vertices.clear();
    colors.clear();
    triangles.clear();
}

// Scales x and y only, then moves by offset; z is just moved. The other mesh must not be this one,
// as the loop would then walk a list that keeps growing. A scale negative on one axis mirrors the
// shape and so reverses its winding.
void Mesh::Append(const Mesh& other, Vector3 offset, Vector2 scale) {
    // Read before any vertex is added: with 10 vertices already here, the other mesh's triangle 0,
    // 1, 2 becomes 10, 11, 12.
    int base = vertexCount();
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        Vector3 v = other.vertices[i];
        vertices.push_back({v.x * scale.x + offset.x, v.y * scale.y + offset.y, v.z + offset.z});
        // Filling missing colours with white adds exactly one colour for each vertex, which keeps
        // the two lists in step.
        colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white());
    }
    for (int t : other.triangles)
        triangles.push_back(base + t);
}

// Multiplies into the stored colours, alpha included, so repeated tints add up: 0.5 twice leaves a
// quarter.
void Mesh::Tint(Color tint) {
    for (Color& c : colors)
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

void Mesh::Bounds(Vector2& min, Vector2& max) const {
    if (vertices.empty()) {
        min = max = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the box tight when the mesh lies away
    // from the origin. Depth is ignored.
    min = max = vertices[0].xy();
    for (const Vector3& v : vertices) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y)};
    }
}

namespace MeshBuilder {
namespace {
// The cosine and sine of an angle in degrees. Drawings ask for the same few angles
// (corners, ellipse rims) thousands of times a frame: a small table remembers the
// last one met in each slot, so most calls skip the library (the values are the
// library's own, so shapes come out exactly as computed afresh).
struct Direction {
    float cos, sin;
};
Direction DirectionOf(float degrees) {
    struct Slot {
        uint32_t bits;
        // Angle 0 has all bits zero, just like an untouched slot, so without this flag it would
        // match an empty slot and get cosine 0.
        bool used;
        Direction direction;
    };
    static thread_local Slot slots[512];
    uint32_t bits;
    std::memcpy(&bits, &degrees, sizeof bits);
    // The multiplication wraps at 32 bits, and the shift keeps the top 9, giving 0 to 511, the
    // size of the table. Change the two together.
    Slot& slot = slots[(bits * 2654435761u) >> 23];
    if (!slot.used || slot.bits != bits) {
        float r = degrees * Mathf::Deg2Rad;
        slot = {bits, true, {std::cos(r), std::sin(r)}};
    }
    return slot.direction;
}

// Angle 0 points right and 90 up. With unequal radii the angle is the ellipse's parameter, not the
// direction seen from the centre.
Vector2 Polar(float degrees, Vector2 radii) {
    Direction d = DirectionOf(degrees);
    return {d.cos * radii.x, d.sin * radii.y};
}

// Outline points of a rounded rectangle, counter-clockwise from the right side.
void RoundedOutline(std::vector<Vector2>& pts, Vector2 center, Vector2 size, float radius,
                    int segments) {
    pts.clear();
    Vector2 half = size * 0.5f;
    // A corner can take at most half the shorter side: a 4 by 2 box with radius 5 gets radius 1,
    // so its short ends become half circles.
    radius = std::max(0.0f, std::min(radius, std::min(half.x, half.y)));
    segments = std::max(1, segments);
    const Vector2 corners[4] = {{half.x - radius, half.y - radius},
                                {-half.x + radius, half.y - radius},
                                {-half.x + radius, -half.y + radius},
                                {half.x - radius, -half.y + radius}};
    // Corner c sweeps from 90 * c to 90 * (c + 1) degrees, both ends included, so the outline has
    // 4 * (segments + 1) points whatever the size or radius.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= segments; ++s) {
            float deg = 90.0f * c + 90.0f * static_cast<float>(s) / static_cast<float>(segments);
            pts.push_back(center + corners[c] + Polar(deg, {radius, radius}));
        }
}

// Scratch outlines, kept so builders allocate nothing once warm.
std::vector<Vector2>& Scratch(int which) {
    static thread_local std::vector<Vector2> scratch[2];
    return scratch[which];
}

void ConvexFillOneColour(Mesh& out, const std::vector<Vector2>& outline, Color color);

void Fan(Mesh& out, Vector2 center, const std::vector<Vector2>& rim, Color centerColor,
         Color rimColor) {
    if (centerColor == rimColor) {
        ConvexFillOneColour(out, rim, rimColor);
        return;
    }
    int c = out.AddVertex(center, centerColor);
    int first = out.vertexCount();
    for (Vector2 p : rim)
        out.AddVertex(p, rimColor);
    int n = static_cast<int>(rim.size());
    // The modulo closes the fan by joining the last rim point to the first.
    for (int i = 0; i < n; ++i)
        out.AddTriangle(c, first + i, first + (i + 1) % n);
}
}  // namespace

void Rect(Mesh& out, Vector2 center, Vector2 size, Color color) {
    GradientRect(out, center, size, color, color);
}

void GradientRect(Mesh& out, Vector2 center, Vector2 size, Color bottom, Color top) {
    Vector2 h = size * 0.5f;
    int a = out.AddVertex(center + Vector2{-h.x, -h.y}, bottom);
    int b = out.AddVertex(center + Vector2{h.x, -h.y}, bottom);
    int c = out.AddVertex(center + Vector2{h.x, h.y}, top);
    int d = out.AddVertex(center + Vector2{-h.x, h.y}, top);
    out.AddTriangle(a, b, c);
    out.AddTriangle(a, c, d);
}

void RoundedRect(Mesh& out, Vector2 center, Vector2 size, float radius, Color centerColor,
                 Color rimColor, int segments) {
    std::vector<Vector2>& rim = Scratch(0);
    RoundedOutline(rim, center, size, radius, segments);
    Fan(out, center, rim, centerColor, rimColor);
}

void RoundedRectOutline(Mesh& out, Vector2 center, Vector2 size, float radius, float thickness,
                        Color color, int segments) {
    std::vector<Vector2>& outer = Scratch(0);
    std::vector<Vector2>& inner = Scratch(1);
    RoundedOutline(outer, center, size, radius, segments);
    Vector2 innerSize{std::max(0.0f, size.x - 2 * thickness),
                      std::max(0.0f, size.y - 2 * thickness)};
    // Using the same segment count gives both outlines equally many points, so outer[i] and
    // inner[i] face each other. Reducing the radius by the thickness keeps the band even around
    // corners: radius 3 and thickness 2 leave 1 inside.
    RoundedOutline(inner, center, innerSize, std::max(0.0f, radius - thickness), segments);
    int base = out.vertexCount();
    for (size_t i = 0; i < outer.size(); ++i) {
        out.AddVertex(outer[i], color);
        out.AddVertex(inner[i], color);
    }
    int n = static_cast<int>(outer.size());
    // Outer point i sits at base + 2 * i and its inner partner right after it; each step fills the
    // gap to the next pair with two triangles.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        out.AddTriangle(base + 2 * i, base + 2 * j, base + 2 * j + 1);
        out.AddTriangle(base + 2 * i, base + 2 * j + 1, base + 2 * i + 1);
    }
}

void Ellipse(Mesh& out, Vector2 center, Vector2 radii, Color centerColor, Color rimColor,
             int segments) {
    segments = std::max(3, segments);
    std::vector<Vector2>& rim = Scratch(0);
    rim.clear();
    // Stops short of 360 degrees, which would repeat the first point: 4 segments give 0, 90, 180
    // and 270.
    for (int i = 0; i < segments; ++i)
        rim.push_back(center + Polar(360.0f * i / segments, radii));
    Fan(out, center, rim, centerColor, rimColor);
}

void Circle(Mesh& out, Vector2 center, float radius, Color color, int segments) {
    Ellipse(out, center, {radius, radius}, color, color, segments);
}

void Ring(Mesh& out, Vector2 center, float innerRadius, float outerRadius, Color color,
          int segments, float fromDegrees, float toDegrees) {
    segments = std::max(1, segments);
    bool full = std::fabs(toDegrees - fromDegrees) >= 360.0f;
    int base = out.vertexCount();
    // An open arc needs one more stop than it has segments: 0 to 90 degrees in 3 segments stops at
    // 0, 30, 60 and 90. A full ring reuses its first pair instead.
    int steps = full ? segments : segments + 1;
    for (int i = 0; i < steps; ++i) {
        float deg = fromDegrees + (toDegrees - fromDegrees) * i / segments;
        out.AddVertex(center + Polar(deg, {outerRadius, outerRadius}), color);
        out.AddVertex(center + Polar(deg, {innerRadius, innerRadius}), color);
    }
    for (int i = 0; i < segments; ++i) {
        int j = full ? (i + 1) % segments : i + 1;
        out.AddTriangle(base + 2 * i, base + 2 * j, base + 2 * j + 1);
        out.AddTriangle(base + 2 * i, base + 2 * j + 1, base + 2 * i + 1);
    }
}

// Fans out from the first point, so the outline must be convex: 5 points give 0-1-2, 0-2-3 and
// 0-3-4.
void ConvexPolygon(Mesh& out, const Vector2* outline, int count, Color color) {
    if (count < 3) return;
    int base = out.vertexCount();
    for (int i = 0; i < count; ++i)
        out.AddVertex(outline[i], color);
    for (int i = 1; i + 1 < count; ++i)
        out.AddTriangle(base, base + i, base + i + 1);
}

namespace {
// Horizontal slabs over an outline whose vertices were just added at `base`.
void Slabs(Mesh& out, const std::vector<Vector2>& outline, int base);

void ConvexFillOneColour(Mesh& out, const std::vector<Vector2>& outline, Color color) {
    if (outline.size() < 3) return;
    int base = out.vertexCount();
    for (Vector2 p : outline)
        out.AddVertex(p, color);
    // Slabs adds base to outline positions, so the vertices above must go in unbroken and in
    // outline order.
    Slabs(out, outline, base);
}
}  // namespace

void ConvexFill(Mesh& out, const std::vector<Vector2>& outline, const std::vector<Color>& colors) {
    int n = static_cast<int>(outline.size());
    if (n < 3) return;
    int base = out.vertexCount();
    for (int i = 0; i < n; ++i)
        out.AddVertex(outline[i], i < static_cast<int>(colors.size()) ? colors[i] : Color::white());
    Slabs(out, outline, base);
}

namespace {
// Needs a convex, counter-clockwise outline of at least three points. A unit square numbered 0 to
// 3 from its bottom left starts at point 2 and is covered by triangles 3-0-2 and 0-1-2.
void Slabs(Mesh& out, const std::vector<Vector2>& outline, int base) {
    int n = static_cast<int>(outline.size());
    // Walk down both sides from the top point at once, always advancing the side
    // whose next point is higher: each triangle spans one horizontal slab.
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (outline[i].y > outline[top].y) top = i;
        if (outline[i].y < outline[bottom].y) bottom = i;
    }
    int left = top, right = top;  // counter-clockwise: +1 goes left (down the left side)
    auto next = [n](int i) { return (i + 1) % n; };
    auto prev = [n](int i) { return (i + n - 1) % n; };
    while (left != bottom || right != bottom) {
        int nl = next(left), nr = prev(right);
        // A side that has reached the bottom must wait there, or it would climb up the other side.
        // Equal heights go to the left.
        bool takeLeft = right == bottom || (left != bottom && outline[nl].y >= outline[nr].y);
        if (takeLeft) {
            out.AddTriangle(base + left, base + nl, base + right);
            left = nl;
        } else {
            out.AddTriangle(base + left, base + nr, base + right);
            right = nr;
        }
        if (left == right) break;
    }
}
}  // namespace

void Stroke(Mesh& out, const Vector2* points, int count, float width, Color color, bool closed) {
    int n = count;
    if (n < 2) return;
    int segs = closed ? n : n - 1;
    float h = width * 0.5f;
    for (int i = 0; i < segs; ++i) {
        Vector2 a = points[i];
        Vector2 b = points[(i + 1) % n];
        Vector2 d = (b - a).normalized();
        // Repeated points give no direction to draw along, so the segment is skipped.
        if (d == Vector2{}) continue;
        // The direction turned a quarter left and scaled to half the width: {1, 0} with width 1
        // gives {0, 0.5}.
        Vector2 nrm{-d.y * h, d.x * h};
        // Square ends: each segment reaches half a width past its points, so joints close.
        a -= d * h;
        b += d * h;
        int v0 = out.AddVertex(a + nrm, color);
        int v1 = out.AddVertex(a - nrm, color);
        int v2 = out.AddVertex(b - nrm, color);
        int v3 = out.AddVertex(b + nrm, color);
        out.AddTriangle(v0, v1, v2);
        out.AddTriangle(v0, v2, v3);
    }
}

void Star(Mesh& out, Vector2 center, float outerRadius, float innerRadius, Color color,
          int points) {
    points = std::max(3, points);
    std::vector<Vector2>& rim = Scratch(0);
    rim.clear();
    // Tips and notches alternate, starting with a tip straight up: with 5 points the step is 36
    // degrees, so the first notch is at 126.
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        rim.push_back(center + Polar(90.0f + 180.0f * i / points, {r, r}));
    }
    Fan(out, center, rim, color, color);
}

}  // namespace MeshBuilder
}  // namespace Engine
