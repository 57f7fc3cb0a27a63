/*
 * Plays a short run of confetti bursts from one reused particle system. ShowConfetti starts the
 * coroutine IEShow, which picks a point, moves the system there, plays it and waits before the
 * next burst. Build creates the object and its effect and links them through mainVfx; without that
 * effect nothing plays.
 */
#include "screens/confetti_group.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/pool.h"
#include "screens/effect_group.h"

namespace Tavo {

void ConfettiGroup::LocateGroup() {
    Pool::Set(this);
}

void ConfettiGroup::ShowConfetti() {
    // Ends a show still running, since two coroutines would otherwise move the one particle system
    // in turn.
    StopAllCoroutines();
    if (mainVfx) StartCoroutine(IEShow());
}

void ConfettiGroup::StopConfetti() {
    // Only the coroutine ends here; the particle system itself is not told to stop.
    StopAllCoroutines();
}

Engine::Routine ConfettiGroup::IEShow() {
    std::vector<Engine::Vector2> used;
    for (int b = 0; b < bursts; ++b) {
        // A point of the area away from the earlier bursts (the last try is taken
        // when the area is too crowded to keep them apart).
        Engine::Vector2 p;
        // Twelve tries bound the search, so a small area or a large radiusNoOverlap cannot hang
        // the frame.
        for (int attempt = 0; attempt < 12; ++attempt) {
            p = {EffectRandomRange(areaX.x, areaX.y), EffectRandomRange(areaY.x, areaY.y)};
            bool apart = true;
            for (Engine::Vector2 q : used)
                if ((p - q).magnitude() < radiusNoOverlap) apart = false;
            if (apart) break;
        }
        used.push_back(p);
        // Tested before each burst because the field can change while the routine waits.
        if (!mainVfx) co_return;
        mainVfx->transform()->SetPosition({p.x, p.y, 0.0f});
        mainVfx->Play();
        // With the defaults the bursts start at about 0, 0.15, 0.30 and 0.45 seconds; the wait
        // also follows the last one.
        co_await Engine::WaitForSeconds(burstInterval);
    }
}

ConfettiGroup* ConfettiGroup::Build(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("ConfettiGroup", parent);
    root->AddComponent<Engine::UI::RectTransform>()->SetStretch();
    auto* group = root->AddComponent<ConfettiGroup>();
    Engine::GameObject* fx = Engine::GameObject::Create("Confetti", root->transform());
    auto* ps = fx->AddComponent<Engine::ParticleSystem>();
    // Drawn by the canvas's camera, in canvas units, over every screen.
    ps->SetLayer(Engine::UI::kUILayer);
    ps->SetSortingOrder(1 << 20);
    ps->playOnAwake = false;
    Engine::ParticleBurst& b = ps->burst;
    b.count = 46;
    b.speedMin = 380.0f;
    b.speedMax = 820.0f;
    b.directionDegrees = 90.0f;
    b.spreadDegrees = 150.0f;
    b.lifetimeMin = 1.3f;
    b.lifetimeMax = 2.1f;
    b.sizeMin = 11.0f;
    b.sizeMax = 19.0f;
    b.endSizeFactor = 0.7f;
    b.gravity = {0.0f, -900.0f};
    b.drag = 1.4f;
    b.spinDegrees = 540.0f;
    b.startRadius = 18.0f;
    b.shape = Engine::ParticleShape::Square;
    b.colors = {Engine::Color::FromRGBA32(255, 90, 110),  Engine::Color::FromRGBA32(255, 196, 60),
                Engine::Color::FromRGBA32(90, 200, 120),  Engine::Color::FromRGBA32(80, 160, 250),
                Engine::Color::FromRGBA32(190, 120, 255), Engine::Color::FromRGBA32(255, 255, 255)};
    b.fade = true;
    group->mainVfx = ps;
    return group;
}

}  // namespace Tavo
