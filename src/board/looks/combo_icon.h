#pragma once
// The combo icon that pops up at the merge centre from a cascade's second merge
// group on: a star with the count, played once and then returned to the pool.
//   ComboVfx          InitAt / Play; recycles itself when its animation completes
//   InstallComboIcons sets the level controller's combo spawner (the remote switch
//                     and the icon templates by count)

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace Engine {
class SkeletonAnimation;
class TextRenderer;
}  // namespace Engine

namespace Tavo::Features::Combo {

class ComboVfx : public Engine::Behaviour, public Engine::IPoolable {
public:
    static constexpr float timeEffect = 0.2f;
    // Seconds of the icon's "animation".
    static constexpr float kAnimationSeconds = 0.8f;
    Engine::SkeletonAnimation* skeletonAnimation = nullptr;
    Engine::Vector3 m_StartPosition;

    void InitAt(Engine::Vector3 position);
    void Play();
    void Awake() override;
    void OnRecycled() override;

private:
    bool m_Listening = false;
};

// The icon template for a combo count (the entry for count k is the k-th), or null.
const Engine::Prefab* GetPrefabComboIcon(int count);
// Installs the combo icon spawner; `isUsingCombo` is the remote switch (read at each
// combo). The level controller places icons in front of the board.
void InstallComboIcons(std::function<bool()> isUsingCombo);
void UninstallComboIcons();

}  // namespace Tavo::Features::Combo
