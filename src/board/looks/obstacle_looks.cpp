// Ice overlays, wooden boxes, board tiles, the board's effects, and the template
// swap that attaches every look.
//   IceRenderer, WoodBoxRenderer, TileRenderer
//   effects          ParticleConfig of the game, the board effect spawner
//   RegisterBoardLooks
#include <cmath>

#include "board/block_container_templates.h"
#include "board/board_effects.h"
#include "board/board_templates.h"
#include "board/grid_node.h"
#include "board/grid_node_template.h"
#include "board/group_frozen.h"
#include "board/group_wooden.h"
#include "board/looks/board_looks.h"
#include "board/tie_line_segment.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/particles.h"
#include "engine/transform.h"
#include "framework/particle_extensions.h"
#include "level_data/game_config.h"

namespace Tavo::Features::GamePlay {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
namespace MB = Engine::MeshBuilder;

namespace {
// World size of a node less the inset, which is the total per axis, not per side: scale 1 with
// inset 0.02 gives 0.98. The absolute value keeps mirrored objects positive. A tiny scale can give
// zero or less, which is why the Render methods test the width before drawing.
Vector2 NodeSize(const Engine::Transform& t, float inset) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x) - inset, std::fabs(s.y) - inset};
}
}  // namespace

// ---- IceRenderer ----

uint64_t IceRenderer::LookKey() const {
    // Hashes what Render's picture depends on. Anything new that Render reads must be added here,
    // or the key would stay the same while the picture changes.
    return Engine::LookHash()
        .Add(transform()->position())
        .Add(transform()->lossyScale())
        .Add(level)
        .value();
}

void IceRenderer::Render(Engine::RenderContext& context) {
    Vector2 size = NodeSize(*transform(), 0.02f);
    if (size.x <= 0.0f) return;
    Vector2 c = transform()->position().xy();
    // Levels below 1 are drawn as level 1.
    int lv = std::max(1, level);
    // One mesh per thread, shared by all ice objects to reuse its storage. It still holds the
    // shapes of the previous Render, so it must be cleared before anything is added.
    static thread_local Mesh m;
    m.Clear();
    // Thicker ice is less transparent, up to level 3: alpha is 0.42, 0.56, then 0.70 for level 3
    // and above. The outline width below has no such cap.
    float alpha = 0.28f + 0.14f * std::min(lv, 3);
    MB::RoundedRect(m, c, size, 0.12f, Color{0.85f, 0.95f, 1.0f, alpha * 0.7f},
                    Color{0.55f, 0.8f, 1.0f, alpha});
    MB::RoundedRectOutline(m, c, size, 0.12f, 0.035f + 0.015f * lv,
                           Color{0.95f, 0.99f, 1.0f, 0.9f});
    // Frost streaks, one more per level.
    for (int i = 0; i < lv + 1; ++i) {
        // Streaks start near one edge and step by 0.16 of the height: level 1 places them at 0.32
        // and 0.16, level 3 adds 0 and -0.16.
        float y = size.y * (0.32f - 0.16f * i);
        MB::Stroke(
            m, {c + Vector2{-size.x * 0.34f, y}, c + Vector2{-size.x * 0.12f, y + size.y * 0.12f}},
            0.035f, Color{1, 1, 1, 0.6f});
    }
    if (lv >= 3) {
        // Thick ice carries a snowflake.
        Vector2 f = c + Vector2{size.x * 0.26f, size.y * 0.26f};
        // Each stroke runs through the centre, so three of them at 0, 60 and 120 degrees make six
        // arms.
        for (int k = 0; k < 3; ++k) {
            float a = k * 60.0f * Engine::Mathf::Deg2Rad;
            Vector2 d{std::cos(a) * 0.09f, std::sin(a) * 0.09f};
            MB::Stroke(m, {f - d, f + d}, 0.025f, Color{1, 1, 1, 0.9f});
        }
    }
    // Cracks: the thinner the ice, the more it is cracked.
    Color crack{1, 1, 1, 0.85f};
    // End points are fractions of the size so that the crack starts near the edge at any scale,
    // while the bends are fixed world distances from the centre.
    if (lv <= 2)
        MB::Stroke(m,
                   {c + Vector2{-0.05f, size.y * 0.45f}, c + Vector2{0.04f, 0.12f},
                    c + Vector2{-0.03f, -0.05f}, c + Vector2{0.08f, -size.y * 0.3f}},
                   0.025f, crack);
    // The last level keeps the crack above and adds two side branches. Both meet it at its bend
    // (0.04, 0.12), so moving that point means changing it in all three strokes.
    if (lv <= 1) {
        MB::Stroke(m,
                   {c + Vector2{-size.x * 0.45f, -0.02f}, c + Vector2{-0.12f, 0.02f},
                    c + Vector2{0.04f, 0.12f}},
                   0.022f, crack);
        MB::Stroke(m,
                   {c + Vector2{0.04f, 0.12f}, c + Vector2{0.22f, 0.2f},
                    c + Vector2{size.x * 0.45f, 0.14f}},
                   0.022f, crack);
    }
    // The vertices were built around the world position c, so they already are world coordinates.
    context.DrawWorldMesh(m);
}

// ---- WoodBoxRenderer ----

uint64_t WoodBoxRenderer::LookKey() const {
    // The raw level is hashed although Render raises it to at least 1, so levels 0 and 1 look the
    // same but feed different values into the key.
    return Engine::LookHash()
        .Add(transform()->position())
        .Add(transform()->lossyScale())
        .Add(level)
        .value();
}

void WoodBoxRenderer::Render(Engine::RenderContext& context) {
    Vector2 size = NodeSize(*transform(), 0.04f);
    if (size.x <= 0.0f) return;
    Vector2 c = transform()->position().xy();
    int lv = std::max(1, level);
    static thread_local Mesh m;
    m.Clear();
    Color dark = Color::FromRGBA32(92, 54, 28);
    Color wood = Color::FromRGBA32(186, 122, 64);
    Color light = Color::FromRGBA32(214, 156, 92);
    // This rim is 0.04 larger than the box, which gives back the inset taken by NodeSize: at scale
    // 1 the box is 0.96 wide and the rim's rectangle 1.0.
    MB::RoundedRectOutline(m, c, size + Vector2{0.04f, 0.04f}, 0.1f, 0.03f, dark);
    MB::RoundedRect(m, c, size, 0.08f, light, wood);
    // Planks.
    for (int i = 1; i < 3; ++i) {
        // Two grooves at one and two thirds of the height make three planks. For a height of 0.96
        // they lie 0.16 below and above the centre.
        float y = c.y - size.y * 0.5f + size.y * i / 3.0f;
        MB::Rect(m, {c.x, y}, {size.x * 0.92f, 0.03f}, dark.WithAlpha(0.8f));
    }
    // Frame inside the edge.
    MB::RoundedRectOutline(m, c, size * 0.9f, 0.06f, 0.05f, Color::FromRGBA32(140, 86, 42));
    // Level 2 and above get a diagonal brace. It ends at 0.38 of the size from the centre, the
    // same distance as the bolts of level 3, so two of the bolts sit on its ends.
    if (lv >= 2)
        MB::Stroke(m,
                   {c + Vector2{-size.x * 0.38f, -size.y * 0.38f},
                    c + Vector2{size.x * 0.38f, size.y * 0.38f}},
                   0.09f, Color::FromRGBA32(150, 94, 46));
    if (lv >= 3) {
        Color metal = Color::FromRGBA32(150, 160, 175);
        // The four sign pairs put one bolt towards each corner. The smaller metal disc over the
        // dark one leaves a ring 0.02 wide.
        for (Vector2 k : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}}) {
            Vector2 at = c + Vector2{k.x * size.x * 0.38f, k.y * size.y * 0.38f};
            MB::Circle(m, at, 0.06f, Color::FromRGBA32(80, 84, 95), 10);
            MB::Circle(m, at, 0.04f, metal, 10);
        }
    }
    // Cracks appear only at the last level, so they never share a box with the brace or the bolts.
    if (lv <= 1) {
        Color crack = Color::FromRGBA32(60, 32, 14);
        MB::Stroke(m,
                   {c + Vector2{-0.05f, size.y * 0.45f}, c + Vector2{0.06f, 0.1f},
                    c + Vector2{-0.04f, -0.1f}, c + Vector2{0.05f, -size.y * 0.42f}},
                   0.03f, crack);
    }
    context.DrawWorldMesh(m);
}

// ---- TileRenderer ----

uint64_t TileRenderer::LookKey() const {
    // Covered means that the node holds a container that is active in the hierarchy. A tile
    // without a node counts as uncovered. Render makes the same test to skip drawing, so the two
    // must change together.
    bool covered = node && node->g && node->g->activeInHierarchy();
    return Engine::LookHash()
        .Add(transform()->position())
        .Add(transform()->lossyScale())
        .Add(static_cast<int>(highlight) * 2 + static_cast<int>(covered))
        .value();
}

void TileRenderer::Render(Engine::RenderContext& context) {
    // A tile under a resting container is hidden by it: skip the fill.
    if (node && node->g && node->g->activeInHierarchy() && !highlight) return;
    Vector2 size = NodeSize(*transform(), 0.06f);
    if (size.x <= 0.0f) return;
    Vector2 c = transform()->position().xy();
    static thread_local Mesh m;
    m.Clear();
    if (highlight) {
        // A translucent glow, added before the tile itself and 0.04 larger, so it shows 0.02
        // beyond each side.
        MB::RoundedRect(m, c, size + Vector2{0.04f, 0.04f}, 0.16f,
                        Color::FromRGBA32(255, 236, 150, 120),
                        Color::FromRGBA32(255, 220, 110, 60));
        MB::RoundedRect(m, c, size, 0.14f, Color::FromRGBA32(120, 118, 170),
                        Color::FromRGBA32(96, 92, 150));
        MB::RoundedRectOutline(m, c, size, 0.14f, 0.03f, Color::FromRGBA32(255, 230, 140, 200));
    } else {
        MB::RoundedRect(m, c, size, 0.14f, Color::FromRGBA32(66, 70, 108),
                        Color::FromRGBA32(56, 58, 92));
        MB::RoundedRectOutline(m, c, size, 0.14f, 0.02f, Color::FromRGBA32(84, 90, 132));
    }
    context.DrawWorldMesh(m);
}

// The normal and highlight drawings are separate objects, and each gets its own TileRenderer when
// present. Only the second has the highlight flag set, which also lets it draw while a container
// covers the node.
void AddGridNodeLooks(Engine::GameObject& root) {
    auto* node = root.GetComponent<GridNode>();
    if (!node) return;
    if (node->normalRenderer) node->normalRenderer->AddComponent<TileRenderer>();
    if (node->highlightRenderer)
        node->highlightRenderer->AddComponent<TileRenderer>()->highlight = true;
}

namespace {
// Runs for every container kind and does nothing for one that has neither component. List index i
// becomes level i + 1, so the order of the level objects decides how thick each looks. The entries
// must not be null.
void AddObstacleLooks(Engine::GameObject& root) {
    if (auto* frozen = root.GetComponentInChildren<GroupFrozen>(true))
        for (size_t i = 0; i < frozen->frozenLevels.size(); ++i) {
            Engine::GameObject* look = frozen->frozenLevels[i];
            look->AddComponent<IceRenderer>()->level = static_cast<int>(i) + 1;
            // Ice covers the faces (0.7 in front of their bodies) and the leaves too.
            Vector3 p = look->transform()->localPosition();
            // Only z is replaced, keeping the template's x and y. At -0.95 the ice lies nearer the
            // viewer than a face at -0.7.
            look->transform()->SetLocalPosition({p.x, p.y, -0.95f});
        }
    if (auto* wooden = root.GetComponentInChildren<GroupWooden>(true))
        for (size_t i = 0; i < wooden->levelObjects.size(); ++i)
            wooden->levelObjects[i]->AddComponent<WoodBoxRenderer>()->level =
                static_cast<int>(i) + 1;
}

// ---- effects ----

Engine::Prefab BurstPrefab(std::string name, Engine::ParticleBurst burst) {
    // The burst is captured by value because this function runs long after the caller's local
    // burst is gone, once for each instance built.
    return {std::move(name), [burst](Engine::GameObject& root) {
                auto* ps = root.AddComponent<Engine::ParticleSystem>();
                ps->burst = burst;
                ps->SetSortingOrder(10);  // effects draw over the board
            }};
}
}  // namespace

std::shared_ptr<ParticleConfig> CreateDefaultParticleConfig() {
    auto config = std::make_shared<ParticleConfig>();
    Engine::ParticleBurst ice;
    ice.count = 22;
    ice.shape = Engine::ParticleShape::Shard;
    ice.colors = {Color{0.85f, 0.95f, 1, 1}, Color{0.6f, 0.85f, 1, 1}, Color::white()};
    ice.sizeMin = 0.08f;
    ice.sizeMax = 0.2f;
    ice.speedMin = 2.0f;
    ice.speedMax = 4.5f;
    ice.gravity = {0, -9};
    ice.startRadius = 0.35f;
    config->iceExplosionVFX = BurstPrefab("IceExplosionVFX", ice);

    // Starts as a copy of the ice burst, so the count of 22, the speeds, the gravity and the start
    // radius carry over. Changing those for ice changes them for wood too.
    Engine::ParticleBurst wood = ice;
    wood.shape = Engine::ParticleShape::Square;
    wood.colors = {Color::FromRGBA32(186, 122, 64), Color::FromRGBA32(120, 72, 36),
                   Color::FromRGBA32(214, 156, 92)};
    wood.sizeMin = 0.06f;
    wood.sizeMax = 0.16f;
    wood.spinDegrees = 540.0f;
    config->woodExplosionVFX = BurstPrefab("WoodExplosionVFX", wood);

    std::vector<Color> colours;
    // Goes from 0 to one past the last colour, so that an entry's position in both lists equals
    // its JellyType number. Skipping a value would shift all later entries.
    for (int i = 0; i <= Common::kJellyColorCount + 1; ++i) {
        auto type = static_cast<Common::JellyType>(i);
        Color c = MaterialConfig::PaletteColor(type);
        colours.push_back(c);
        Engine::ParticleBurst splash;
        splash.count = 26;
        // Odd types burst into circles and even ones into stars.
        splash.shape = i % 2 ? Engine::ParticleShape::Circle : Engine::ParticleShape::Star;
        splash.colors = {c, Color::Lerp(c, Color::white(), 0.5f), Color::white()};
        if (type == Common::JellyType::Rainbow)
            splash.colors = {Color{1, 0.3f, 0.3f, 1}, Color{1, 0.85f, 0.2f, 1},
                             Color{0.3f, 0.9f, 0.4f, 1}, Color{0.3f, 0.6f, 1, 1},
                             Color{0.75f, 0.4f, 1, 1}};
        splash.speedMin = 1.5f;
        splash.speedMax = 4.0f;
        splash.gravity = {0, -5};
        config->jellyExplosions.push_back(
            BurstPrefab("JellyExplosion" + std::to_string(i), splash));
    }
    config->SetColors(std::move(colours));
    return config;
}

// Replaces the board's effect spawner; a null config clears it. The spawner holds its own shared
// reference, which keeps the prefabs it points into alive for as long as it is installed.
void InstallBoardEffectParticles(std::shared_ptr<ParticleConfig> particles) {
    if (!particles) {
        SetBoardEffectSpawner({});
        return;
    }
    SetBoardEffectSpawner([particles](const BoardEffectRequest& request) {
        const Engine::Prefab* effect = nullptr;
        switch (request.effect) {
            case BoardEffect::IceExplosion:
                effect = &particles->iceExplosionVFX;
                break;
            case BoardEffect::WoodExplosion:
                effect = &particles->woodExplosionVFX;
                break;
            case BoardEffect::JellyExplosion:
                effect = particles->GetJellyExplosion(request.colour);
                break;
        }
        // Stays null for an effect the switch does not know or when no jelly explosion is found,
        // and then nothing is spawned.
        if (!effect) return;
        // In front of every container, wherever the request came from.
        Vector3 at{request.position.x, request.position.y, -5.0f};
        ParticleExtensions::SpawnAutoRecycle(*effect, at, request.lifetime);
    });
}

// ---- RegisterBoardLooks ----

void RegisterBoardLooks(Tavo::GameConfig& config) {
    // Comes first so that the prefab pointers assigned further down have the last word over
    // whatever this registers.
    RegisterBoardTemplates(config);
    // Configs that the caller has already set are kept; only missing ones get defaults. The
    // templates capture the material config chosen here, so replacing it in the config later does
    // not reach them.
    if (!config.materialConfig) config.materialConfig = MaterialConfig::CreateDefault();
    if (!config.particleConfig) config.particleConfig = CreateDefaultParticleConfig();
    std::shared_ptr<MaterialConfig> materials = config.materialConfig;
    // Same names as the bare templates: the pool keeps one kind per name, and a run
    // either draws or does not.
    auto decorate = [materials](const Engine::Prefab& bare) {
        // The bare build must run first, because the looks are attached to components and child
        // objects that it creates.
        return Engine::Prefab{bare.name, [materials, build = bare.build](Engine::GameObject& root) {
                                  build(root);
                                  AddContainerLooks(root, materials);
                                  AddObstacleLooks(root);
                              }};
    };
    // Static because the config stores plain pointers to these prefabs. A second call assigns new
    // contents to the same objects, so configs registered earlier then see the newer templates and
    // materials as well.
    static Engine::Prefab normal, frozen, wooden, node;
    normal = decorate(NormalBlockContainerTemplate());
    frozen = decorate(FrozenBlockContainerTemplate());
    wooden = decorate(WoodenBlockContainerTemplate());
    node = Engine::Prefab{GridNodeTemplate().name,
                          [build = GridNodeTemplate().build](Engine::GameObject& root) {
                              build(root);
                              AddGridNodeLooks(root);
                          }};
    // Unlike the material, particle and tie configs, gameplayConfig and gridConfig are not created
    // here and must exist before the call.
    config.gameplayConfig->prefabNormalBlockContainer = &normal;
    config.gameplayConfig->prefabFrozenBlockContainer = &frozen;
    config.gameplayConfig->prefabWoodenBlockContainer = &wooden;
    config.gridConfig->prefabGridNode = &node;
    static Engine::Prefab tie;
    tie = Engine::Prefab{TieLineSegmentTemplate().name,
                         [build = TieLineSegmentTemplate().build](Engine::GameObject& root) {
                             build(root);
                             AddTieLooks(root);
                         }};
    if (!config.tieSquareConfig)
        config.tieSquareConfig = std::make_shared<SquareTie::TieSquareConfig>();
    config.tieSquareConfig->tieLineSegmentPrefab = &tie;
}

}  // namespace Tavo::Features::GamePlay
