#include "engine/particles.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Engine {
namespace {
Vector3& Gravity() {
    static Vector3 g{0.0f, -9.81f, 0.0f};
    return g;
}
}  // namespace

Vector3 Physics::gravity() {
    return Gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    Gravity() = gravity;
}

namespace {
// The generator's seed for a system's `use`-th time out of the pool (0: made fresh).
uint32_t BurstSeed(int instanceId, int use) {
    uint32_t seed = 2654435761u * static_cast<uint32_t>(instanceId);
    if (use > 0) {
        // Mixed well (a finaliser of MurmurHash3): xorshift repeats nearby seeds' draws.
        seed ^= static_cast<uint32_t>(use) * 0x9E3779B9u;
        seed ^= seed >> 16;
        seed *= 0x85EBCA6Bu;
        seed ^= seed >> 13;
        seed *= 0xC2B2AE35u;
        seed ^= seed >> 16;
    }
    return seed | 1u;
}
}  // namespace

float ParticleSystem::Random01() {
    if (m_rng == 0) m_rng = BurstSeed(GetInstanceID(), 0);
    // xorshift32
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<float>(m_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Start() {
    m_started = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnSpawned() {
    // A fresh copy plays from Start; a reused one has started long ago.
    if (!m_started) return;
    m_rng = BurstSeed(GetInstanceID(), ++m_reuses);
    m_playPending = playOnAwake;
}

void ParticleSystem::OnRecycled() {
    m_particles.clear();
    m_playPending = false;
}

void ParticleSystem::Play() {
    Emit(burst.count);
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    auto lerp = [this](float a, float b) { return a + (b - a) * Random01(); };
    for (int i = 0; i < count; ++i) {
        Particle p;
        float deg = burst.directionDegrees + (Random01() - 0.5f) * burst.spreadDegrees;
        float rad = deg * Mathf::Deg2Rad;
        Vector2 dir{std::cos(rad), std::sin(rad)};
        p.position = origin + Vector3(dir * (burst.startRadius * Random01()));
        p.velocity = dir * lerp(burst.speedMin, burst.speedMax);
        p.lifetime = std::max(0.01f, lerp(burst.lifetimeMin, burst.lifetimeMax));
        p.size = lerp(burst.sizeMin, burst.sizeMax);
        p.angle = Random01() * 360.0f;
        p.spin = (Random01() * 2.0f - 1.0f) * burst.spinDegrees;
        size_t n = burst.colors.size();
        p.color =
            n ? burst.colors[std::min(n - 1, static_cast<size_t>(Random01() * n))] : Color::white();
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (m_playPending) {
        m_playPending = false;
        Play();
    }
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    float keep = std::max(0.0f, 1.0f - burst.drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity = (p.velocity + burst.gravity * dt) * keep;
        p.position += Vector3(p.velocity * dt);
        p.angle += p.spin * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

namespace {
// How far a shape turns before it looks the same again (0: it never changes).
float Symmetry(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Square:
            return 90.0f;
        case ParticleShape::Star:
            return 72.0f;
        case ParticleShape::Shard:
            return 360.0f;
        case ParticleShape::Ring:
        case ParticleShape::Circle:
        default:
            return 0.0f;
    }
}

// A particle's shape around the origin, in white, `size` across and turned by
// `degrees` counter-clockwise.
void BuildShape(Mesh& m, ParticleShape shape, float size, float degrees) {
    const Color white = Color::white();
    switch (shape) {
        case ParticleShape::Square:
            MeshBuilder::Rect(m, {}, {size, size}, white);
            break;
        case ParticleShape::Star:
            MeshBuilder::Star(m, {}, size * 0.6f, size * 0.25f, white);
            break;
        case ParticleShape::Shard:
            MeshBuilder::ConvexPolygon(
                m,
                {Vector2{-size * 0.5f, -size * 0.3f}, Vector2{size * 0.5f, -size * 0.2f},
                 Vector2{0, size * 0.6f}},
                white);
            break;
        case ParticleShape::Ring:
            MeshBuilder::Ring(m, {}, size * 0.3f, size * 0.5f, white, 10);
            break;
        case ParticleShape::Circle:
        default:
            MeshBuilder::Circle(m, {}, size * 0.5f, white, 8);
            break;
    }
    if (degrees == 0.0f) return;
    const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    for (Vector3& v : m.vertices)
        v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs, v.z};
}
}  // namespace

void ParticleSystem::Render(RenderContext& context) {
    if (m_particles.empty()) return;
    const float symmetry = Symmetry(burst.shape);
    for (const Particle& p : m_particles) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        // Sizes in steps of 1/128 of a world unit (half a pixel or less) and turns in
        // steps of a sixteenth of the shape's symmetry (a splash's few shapes then
        // recur, and the pixels each covers are worked out once); centred on pixels.
        float size = p.size * Mathf::LerpUnclamped(1.0f, burst.endSizeFactor, t);
        size = std::round(size * 128.0f) / 128.0f;
        float degrees = 0.0f;
        if (symmetry > 0.0f) {
            const float step = symmetry / 16.0f;
            const long turn = std::lround(p.angle / step) % 16;
            degrees = static_cast<float>(turn < 0 ? turn + 16 : turn) * step;
        }
        Color c = p.color;
        if (burst.fade) c.a *= 1.0f - t * t;
        const Vector3 at = p.position;
        const uint64_t key =
            LookHash().Add(static_cast<int>(burst.shape)).Add(size).Add(degrees).value();
        if (context.DrawKeptShape(key, at, c)) continue;
        m_scratch.Clear();
        BuildShape(m_scratch, burst.shape, size, degrees);
        context.DrawShape(key, m_scratch, at, c);
    }
}

}  // namespace Engine
