#pragma once
// Meshes in local units: positions, one colour per vertex, triangles. The builders
// make the procedural shapes the game is drawn with (all counter-clockwise, centred
// on the origin unless said otherwise). Builders allocate nothing once the meshes
// they fill have grown (drawing runs them every frame).
//   Mesh          data and small edits (append, tint, transform)
//   MeshBuilder   rectangles, rounded rectangles, circles, rings, polygons, strokes

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace Engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;   // same length as vertices
    std::vector<int> triangles;  // three indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    bool empty() const { return triangles.empty(); }
    void Clear();
    int AddVertex(Vector3 position, Color color) {
        vertices.push_back(position);
        colors.push_back(color);
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
    // Appends `other` with every vertex moved by `offset` and scaled by `scale`.
    void Append(const Mesh& other, Vector3 offset = {}, Vector2 scale = Vector2::one());
    void Tint(Color tint);
    // Smallest rectangle holding every vertex (x, y only); zero when empty.
    void Bounds(Vector2& min, Vector2& max) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace MeshBuilder {
// Axis-aligned rectangle of the given size, one colour.
void Rect(Mesh& out, Vector2 center, Vector2 size, Color color);
// Rectangle whose colour runs from `bottom` to `top`.
void GradientRect(Mesh& out, Vector2 center, Vector2 size, Color bottom, Color top);
// Rounded rectangle; `radius` is clamped to half the shorter side. `segments` per
// corner. The centre vertex takes `centerColor`, the rim `rimColor` (a soft shade).
void RoundedRect(Mesh& out, Vector2 center, Vector2 size, float radius, Color centerColor,
                 Color rimColor, int segments = 6);
// Outline of a rounded rectangle `thickness` wide, drawn inside the given size.
void RoundedRectOutline(Mesh& out, Vector2 center, Vector2 size, float radius, float thickness,
                        Color color, int segments = 6);
// Ellipse with radii (rx, ry); centre and rim colours as for RoundedRect.
void Ellipse(Mesh& out, Vector2 center, Vector2 radii, Color centerColor, Color rimColor,
             int segments = 24);
void Circle(Mesh& out, Vector2 center, float radius, Color color, int segments = 24);
// Ring between two radii, optionally only an arc from `fromDegrees` to `toDegrees`
// (counter-clockwise from +x).
void Ring(Mesh& out, Vector2 center, float innerRadius, float outerRadius, Color color,
          int segments = 24, float fromDegrees = 0.0f, float toDegrees = 360.0f);
// Convex polygon from its outline (fan from the first point).
void ConvexPolygon(Mesh& out, const Vector2* outline, int count, Color color);
inline void ConvexPolygon(Mesh& out, const std::vector<Vector2>& outline, Color color) {
    ConvexPolygon(out, outline.data(), static_cast<int>(outline.size()), color);
}
inline void ConvexPolygon(Mesh& out, std::initializer_list<Vector2> outline, Color color) {
    ConvexPolygon(out, outline.begin(), static_cast<int>(outline.size()), color);
}
// Convex polygon (counter-clockwise outline) cut into thin horizontal triangles,
// which rasterise much faster than a fan on a software renderer. One colour per
// outline point.
void ConvexFill(Mesh& out, const std::vector<Vector2>& outline, const std::vector<Color>& colors);
// Polyline of the given width (square ends); `closed` joins the last point to the first.
void Stroke(Mesh& out, const Vector2* points, int count, float width, Color color,
            bool closed = false);
inline void Stroke(Mesh& out, const std::vector<Vector2>& points, float width, Color color,
                   bool closed = false) {
    Stroke(out, points.data(), static_cast<int>(points.size()), width, color, closed);
}
inline void Stroke(Mesh& out, std::initializer_list<Vector2> points, float width, Color color,
                   bool closed = false) {
    Stroke(out, points.begin(), static_cast<int>(points.size()), width, color, closed);
}
// Five- (or n-) pointed star.
void Star(Mesh& out, Vector2 center, float outerRadius, float innerRadius, Color color,
          int points = 5);
}  // namespace MeshBuilder

}  // namespace Engine
