#pragma once
// UISpineAnimation: plays a skeletal animation on a screen (the engine's stand-in
// knows names, lengths, tracks and completion). Autoplays when enabled, resets
// when disabled; the listed animations play in order on track 0.

#include <string>
#include <vector>

#include "framework/base_game_behaviour.h"

namespace Engine {
class SkeletonAnimation;
}

namespace Tavo {

struct SpineAnimation {
    std::string name;
    float duration = 1.0f;
    bool isLoop = false;
    float delay = 0.0f;
};

class UISpineAnimation : public BaseGameBehaviour {
public:
    bool isAutoPlay = true;
    bool isResetOnDisable = true;
    Engine::SkeletonAnimation* skeleton = nullptr;
    std::vector<SpineAnimation> animations;
    std::vector<std::string> skins;
    std::string currentSkin;

    void OnEnable() override;
    void OnDisable() override;
    void PlayAnimation();
    void PlayAnimation(int index);
    void PlayAnimationWithSkin(int index);
    void PlayAnimationWithSkin(const std::string& skinName);
    void ResetAnimation();

private:
    void EnsureDurations();
};

}  // namespace Tavo
