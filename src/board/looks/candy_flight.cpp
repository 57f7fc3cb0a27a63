/*
 * Builds the prefab of a wrapped sweet as one flat mesh: two wrapper triangles, a round body and a
 * see-through highlight.
 */
#include "board/looks/candy_flight.h"

#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/renderer.h"

namespace Tavo::Features::GamePlay {

// The prefab is built on the first call and lives until the program ends, so callers may keep the
// reference.
const Engine::Prefab& CandyFlightTemplate() {
    static const Engine::Prefab prefab{
        "CandyForCollecting", [](Engine::GameObject& root) {
            Engine::Color body = Engine::Color::FromRGBA32(255, 110, 170);
            Engine::Color wrap = Engine::Color::FromRGBA32(220, 70, 140);
            Engine::Mesh m;
            Engine::MeshBuilder::ConvexPolygon(m, {{-0.3f, 0}, {-0.62f, 0.26f}, {-0.62f, -0.26f}},
                                               wrap);
            // The y values swap order against the left triangle, so the mirrored one keeps the
            // same winding. Both inner tips, at 0.3, lie inside the 0.36 disc and leave no gap.
            Engine::MeshBuilder::ConvexPolygon(m, {{0.3f, 0}, {0.62f, -0.26f}, {0.62f, 0.26f}},
                                               wrap);
            Engine::MeshBuilder::Circle(m, {0, 0}, 0.36f, body, 20);
            Engine::MeshBuilder::Circle(m, {-0.1f, 0.1f}, 0.1f, Engine::Color{1, 1, 1, 0.6f}, 10);
            auto* r = root.AddComponent<Engine::MeshRenderer>();
            r->SetMesh(Engine::MakeMesh(std::move(m)));
            r->SetSortingOrder(40);
        }};
    return prefab;
}

}  // namespace Tavo::Features::GamePlay
