#pragma once
// The particle stand-in: bursts of small shapes that fly out with a velocity, fall
// with gravity, slow down, spin, shrink and fade, drawn in world space. Each
// system has its own random generator, so effects never shift the game's shared
// random sequence (a run replays the same with or without drawing). A system
// taken from the object pool again plays its burst anew from a generator seeded
// by its instance number and how often it was reused, so a reused copy draws the
// same whatever its earlier bursts drew.

#include <cstdint>
#include <vector>

#include "engine/object_pool.h"
#include "engine/renderer.h"

namespace Engine {

enum class ParticleShape { Circle = 0, Square = 1, Star = 2, Shard = 3, Ring = 4 };

struct ParticleBurst {
    int count = 16;
    float speedMin = 1.5f;  // world units per second
    float speedMax = 3.5f;
    float directionDegrees = 90.0f;  // centre of the spray (counter-clockwise from +x)
    float spreadDegrees = 360.0f;    // full width of the spray
    float lifetimeMin = 0.5f;        // seconds
    float lifetimeMax = 1.0f;
    float sizeMin = 0.08f;  // world units
    float sizeMax = 0.18f;
    float endSizeFactor = 0.3f;  // size at the end of life, relative to the start
    Vector2 gravity{0.0f, -6.0f};
    float drag = 1.5f;           // fraction of velocity lost per second
    float spinDegrees = 180.0f;  // maximum spin per second, either way
    float startRadius = 0.1f;    // particles start this far around the centre
    ParticleShape shape = ParticleShape::Circle;
    std::vector<Color> colors;  // each particle picks one (none: white)
    bool fade = true;
};

class ParticleSystem : public Renderer, public IPoolable {
public:
    ParticleBurst burst;
    bool playOnAwake = true;

    // Splashes move every frame: fleeting (see Renderer::fleeting).
    ParticleSystem() { SetFleeting(true); }

    // Emits one burst at the object's position.
    void Play();
    void Emit(int count);
    void Clear() { m_particles.clear(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    bool isAlive() const { return !m_particles.empty(); }

    // Contract: the first frame it is active; emits a burst when playOnAwake.
    void Start() override;
    // Contract: every frame; plays the burst of a reused copy (where Start would),
    // then advances the particles by the scaled frame time.
    void Update() override;
    // Contract: spawned from the pool; a copy used before reseeds and plays again.
    void OnSpawned() override;
    // Contract: parked in the pool; drops its particles.
    void OnRecycled() override;
    // Contract: draws every live particle.
    void Render(RenderContext& context) override;
    // Advances by dt seconds (Update calls it).
    void Simulate(float dt);

private:
    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float angle = 0.0f;
        float spin = 0.0f;
        Color color;
    };
    float Random01();
    std::vector<Particle> m_particles;
    uint32_t m_rng = 0;
    int m_reuses = 0;
    bool m_started = false;
    bool m_playPending = false;
    Mesh m_scratch;
};

}  // namespace Engine
