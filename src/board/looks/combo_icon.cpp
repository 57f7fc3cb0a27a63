/*
 * Shows a pooled star with the combo's count when the level controller asks for one. The installed
 * spawner checks the switch, picks a template by count, spawns it, then calls InitAt followed by
 * Play. Play starts a skeleton track and a tween that pops and lifts the icon. The end of the
 * track, not of the tween, sends the icon back to the pool.
 */
#include "board/looks/combo_icon.h"

#include <memory>
#include <string>

#include "board/level_controller.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/skeleton_animation.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo::Features::Combo {
namespace {
// Icons for counts 2 to 5; bigger combos reuse the last.
constexpr int kIconCount = 4;

const std::vector<Engine::Prefab>& Templates() {
    static const std::vector<Engine::Prefab> prefabs = [] {
        std::vector<Engine::Prefab> out;
        const Engine::Color colours[kIconCount] = {
            Engine::Color::FromRGBA32(90, 180, 255), Engine::Color::FromRGBA32(240, 120, 210),
            Engine::Color::FromRGBA32(255, 180, 50), Engine::Color::FromRGBA32(255, 90, 90)};
        for (int i = 0; i < kIconCount; ++i) {
            int count = i + 2;
            Engine::Color colour = colours[i];
            // The builder captures count and colour by value because it is kept in the prefab and
            // can run after this loop has ended.
            out.push_back(
                {"ComboIcon" + std::to_string(count), [count, colour](Engine::GameObject& root) {
                     Engine::Mesh star;
                     Engine::MeshBuilder::Star(star, {0, 0}, 0.75f, 0.4f, colour);
                     Engine::MeshBuilder::Circle(star, {0, 0}, 0.36f, Engine::Color::white(), 16);
                     auto* body = root.AddComponent<Engine::MeshRenderer>();
                     body->SetMesh(Engine::MakeMesh(std::move(star)));
                     body->SetSortingOrder(30);
                     Engine::GameObject* label =
                         Engine::GameObject::Create("Count", root.transform());
                     // The small step in z and the sorting order one above the star's keep the
                     // text in front.
                     label->transform()->SetLocalPosition({0, 0, -0.01f});
                     auto* text = label->AddComponent<Engine::TextRenderer>();
                     text->SetText("x" + std::to_string(count));
                     text->SetCharacterSize(0.32f);
                     text->SetColor(Engine::Color::FromRGBA32(60, 40, 100));
                     text->SetSortingOrder(31);
                     auto* vfx = root.AddComponent<ComboVfx>();
                     vfx->skeletonAnimation = root.AddComponent<Engine::SkeletonAnimation>();
                     // The track gets the same length as the upward drift in Play, so the icon is
                     // recycled as the drift ends.
                     vfx->skeletonAnimation->SetAnimationDuration("animation",
                                                                  ComboVfx::kAnimationSeconds);
                 }});
        }
        return out;
    }();
    return prefabs;
}
}  // namespace

// Counts 2 to 5 map to indices 0 to 3; a count of 9 gives min(7, 3) = 3, the last icon. Below 2
// the result is null. The pointer refers to the static list, so the caller must not free it.
const Engine::Prefab* GetPrefabComboIcon(int count) {
    const auto& t = Templates();
    if (count < 2) return nullptr;
    int index = std::min(count - 2, static_cast<int>(t.size()) - 1);
    return &t[static_cast<size_t>(index)];
}

// Without a skeleton it returns before setting the flag, so a later call can still register. The
// flag keeps an icon that is used again from adding a second listener.
void ComboVfx::Awake() {
    if (!skeletonAnimation || m_Listening) return;
    m_Listening = true;
    int id = GetInstanceID();
    Engine::GameObject* o = gameObject();
    skeletonAnimation->AddCompleteListener([o, id](const Engine::TrackEntry&) {
        // The callback holds a raw object pointer, so it first checks by instance ID that this
        // component still exists.
        if (Engine::Object::IsAlive(id)) Engine::ObjectPool::Recycle(o);
    });
}

// Must run before Play: it sets the 0.7 scale the pop grows from and the start height the drift is
// measured from.
void ComboVfx::InitAt(Engine::Vector3 position) {
    transform()->SetPosition(position);
    transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    m_StartPosition = position;
    gameObject()->SetActive(true);
}

void ComboVfx::Play() {
    if (!skeletonAnimation) return;
    // A pooled icon may have played before, so its tracks and pose are reset before the animation
    // starts again, without looping.
    skeletonAnimation->ClearTracks();
    skeletonAnimation->SetToSetupPose();
    skeletonAnimation->SetAnimation(0, "animation", false);
    // The stand-in draws no bones: the icon pops and drifts up while it plays.
    Engine::Transform* t = transform();
    Engine::DOTween::Kill(t);
    // Both tweens start together: the scale reaches 1 after 0.2 s, while the rise of 0.6 units
    // takes the full 0.8 s.
    Engine::DOTween::Sequence()
        .SetTarget(gameObject())
        .Append(Engine::DOScale(t, 1.0f, timeEffect).SetEase(Engine::Ease::OutBack))
        .Join(Engine::DOMoveY(t, m_StartPosition.y + 0.6f, kAnimationSeconds)
                  .SetEase(Engine::Ease::OutSine));
}

void ComboVfx::OnRecycled() {
    Engine::DOTween::Kill(transform());
    if (skeletonAnimation) skeletonAnimation->ClearTracks();
}

void InstallComboIcons(std::function<bool()> isUsingCombo) {
    GamePlay::SetComboVfxSpawner([isUsingCombo](Engine::Vector3 centre, int count) {
        // An empty switch function counts as switched on.
        if (isUsingCombo && !isUsingCombo()) return;
        const Engine::Prefab* prefab = GetPrefabComboIcon(count);
        if (!prefab) return;
        Engine::GameObject* icon = Engine::ObjectPool::Spawn(*prefab);
        auto* vfx = icon->GetComponent<ComboVfx>();
        if (!vfx) return;
        vfx->InitAt(centre);  // the level controller already put it in front of the board
        vfx->Play();
    });
}

void UninstallComboIcons() {
    GamePlay::SetComboVfxSpawner(nullptr);
}

}  // namespace Tavo::Features::Combo
