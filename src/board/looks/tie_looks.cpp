// The tie band across 3, 4 or 5 containers, its breaking band, and the first-play
// drag hint.
#include <cmath>

#include "board/grid.h"
#include "board/looks/board_looks.h"
#include "board/tie_line_segment.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector2;
namespace MB = Engine::MeshBuilder;

// Hashes the values Render draws from: position, span, the breaking flag and, for a breaking band,
// the track entry with its time and duration. A new input to Render belongs here too, or the key
// stays equal while the picture differs.
uint64_t TieBandRenderer::LookKey() const {
    Engine::LookHash h;
    h.Add(transform()->position()).Add(span).Add(static_cast<int>(breaking));
    if (breaking) {
        auto* skeleton = GetComponent<Engine::SkeletonAnimation>();
        const Engine::TrackEntry* entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
        h.Add(static_cast<const void*>(entry));
        if (entry) h.Add(entry->trackTime).Add(entry->duration);
    }
    return h.value();
}

void TieBandRenderer::Render(Engine::RenderContext& context) {
    Vector2 c = transform()->position().xy();
    // Cells are one unit wide, so span 3 gives 1.35: the band is 2.7 long and ends 0.15 short of
    // the outer cell edges.
    float half = span * 0.5f - 0.15f;
    float fade = 1.0f;
    if (breaking) {
        auto* skeleton = GetComponent<Engine::SkeletonAnimation>();
        const Engine::TrackEntry* entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
        // A breaking band is drawn only while its animation has a current entry; the duration test
        // also guards the division below.
        if (!entry || entry->duration <= 0.0f) return;
        fade = 1.0f - Engine::Mathf::Clamp01(entry->trackTime / entry->duration);
        if (fade <= 0.0f) return;
    }
    static thread_local Mesh m;
    // The mesh is kept between calls on the same thread, so the previous band has to be cleared
    // out first.
    m.Clear();
    Color rope = Color::FromRGBA32(236, 190, 70).WithAlpha(fade);
    Color dark = Color::FromRGBA32(150, 100, 30).WithAlpha(fade);
    // Broken bands part in the middle and drift apart as they fade.
    float gap = breaking ? (1.0f - fade) * 0.6f + 0.1f : 0.0f;
    // Takes offsets from the band's centre. The dark bar is 0.2 high and the rope over it 0.13,
    // which leaves a dark rim; slanted strokes follow every 0.24.
    auto strip = [&](float from, float to) {
        MB::Rect(m, {c.x + (from + to) * 0.5f, c.y}, {to - from, 0.2f}, dark);
        MB::Rect(m, {c.x + (from + to) * 0.5f, c.y + 0.01f}, {to - from, 0.13f}, rope);
        for (float x = from + 0.12f; x < to - 0.05f; x += 0.24f)
            MB::Stroke(m, {{c.x + x - 0.05f, c.y - 0.06f}, {c.x + x + 0.05f, c.y + 0.07f}}, 0.035f,
                       dark);
    };
    // Both halves keep their length and only slide outwards. For span 3 at fade 0.5 the gap is
    // 0.4, so they cover -1.75 to -0.4 and 0.4 to 1.75.
    if (breaking) {
        strip(-half - gap, -gap);
        strip(gap, half + gap);
    } else {
        strip(-half, half);
        // A knot on every bound container and a bow in the middle.
        for (int i = 0; i < span; ++i)
            MB::Circle(m, {c.x - (span - 1) * 0.5f + i, c.y}, 0.08f, dark, 10);
        MB::ConvexPolygon(m, {{c.x, c.y}, {c.x - 0.28f, c.y + 0.16f}, {c.x - 0.28f, c.y - 0.16f}},
                          rope);
        MB::ConvexPolygon(m, {{c.x, c.y}, {c.x + 0.28f, c.y - 0.16f}, {c.x + 0.28f, c.y + 0.16f}},
                          rope);
        // Drawn last so that it covers the point where the two bow triangles meet.
        MB::Circle(m, c, 0.09f, dark, 10);
    }
    context.DrawWorldMesh(m);
}

// Puts the hint over the grid's centre column, half the grid height above its centre. Without a
// usable grid the position and travel stay as they were.
void DragHintRenderer::OnEnable() {
    Grid* grid = Tavo::Pool::Get<Grid>();
    if (!grid || grid->GetWidth() <= 0) return;
    Vector2 centre = grid->GetCenter();
    float heldY = centre.y + static_cast<float>(grid->GetHeight()) / 2.0f;
    transform()->SetPosition({centre.x, heldY, -8.0f});
    // The slide ends at world x 0: from a centre at x 2.5 the travel is -2.5.
    travel = {-centre.x, 0.0f};
}

// One loop lasts 1.6 seconds of unscaled time, so the hand keeps moving when the game time is
// slowed or stopped. t is the share of the loop already played, from 0 up to 1.
void DragHintRenderer::Render(Engine::RenderContext& context) {
    // A hand that presses, slides towards the target column and lets go.
    float t = std::fmod(Engine::Time::unscaledTime(), 1.6f) / 1.6f;
    Vector2 from = transform()->position().xy();
    // The hand rests until t 0.15 and arrives at t 0.75, that is from 0.24 to 1.2 seconds into the
    // loop.
    Vector2 at =
        Vector2::LerpUnclamped(from, from + travel, Engine::Mathf::Clamp01((t - 0.15f) / 0.6f));
    // The press outlasts the slide by 0.05 of the loop, so the hand arrives before it lets go.
    float press = t < 0.15f || t > 0.8f ? 0.0f : 1.0f;
    static thread_local Mesh m;
    m.Clear();
    Color white{1, 1, 1, 0.92f};
    Color line{0.15f, 0.12f, 0.2f, 0.9f};
    MB::Stroke(m, {from, from + travel}, 0.06f, Color{1, 1, 1, 0.25f});
    if (press > 0.0f) MB::Ring(m, at, 0.18f, 0.24f, Color{1, 0.9f, 0.4f, 0.7f}, 16);
    // A released hand sits 0.06 lower than a pressing one.
    Vector2 p = at + Vector2{0.15f, -0.3f - 0.06f * (1.0f - press)};
    MB::RoundedRect(m, p, {0.36f, 0.42f}, 0.14f, white, white);
    MB::RoundedRect(m, p + Vector2{-0.11f, 0.3f}, {0.13f, 0.36f}, 0.06f, white, white);
    MB::RoundedRectOutline(m, p, {0.36f, 0.42f}, 0.14f, 0.03f, line);
    MB::RoundedRectOutline(m, p + Vector2{-0.11f, 0.3f}, {0.13f, 0.36f}, 0.06f, 0.03f, line);
    context.DrawWorldMesh(m);
}

// Gives each tie band and each breaking skeleton that exists its own renderer. Every call adds new
// components, so a second call on the same root would draw the bands twice.
void AddTieLooks(Engine::GameObject& root) {
    auto* seg = root.GetComponent<TieLineSegment>();
    if (!seg) return;
    Engine::GameObject* bands[3] = {seg->tie3, seg->tie4, seg->tie5};
    Engine::SkeletonAnimation* breaks[3] = {seg->skeletonTie3, seg->skeletonTie4,
                                            seg->skeletonTie5};
    for (int i = 0; i < 3; ++i) {
        if (bands[i]) {
            auto* r = bands[i]->AddComponent<TieBandRenderer>();
            // The arrays are ordered by length, so index 0 is the band across 3 containers and
            // index 2 the one across 5.
            r->span = 3 + i;
            r->SetSortingDepth(TieBandRenderer::kDepth);
        }
        if (breaks[i]) {
            auto* r = breaks[i]->gameObject()->AddComponent<TieBandRenderer>();
            r->span = 3 + i;
            r->breaking = true;
            r->SetSortingDepth(TieBandRenderer::kDepth);
        }
    }
}

}  // namespace Tavo::Features::GamePlay
