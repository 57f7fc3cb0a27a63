/*
 * Drives a skeleton from a list of named animations. Enabling the component can start the whole
 * list and disabling it can clear the tracks and pose, each under its own flag. Every play call
 * makes sure the skeleton knows the listed names before it sets a track.
 */
#include "screens/ui_spine_animation.h"

#include "engine/skeleton_animation.h"

namespace Tavo {

// Registers a length just for names the skeleton lacks; those it already has keep their own.
void UISpineAnimation::EnsureDurations() {
    if (!skeleton) return;
    for (const SpineAnimation& a : animations)
        if (!skeleton->HasAnimation(a.name)) skeleton->SetAnimationDuration(a.name, a.duration);
}

void UISpineAnimation::OnEnable() {
    if (isAutoPlay) PlayAnimation();
}

void UISpineAnimation::OnDisable() {
    if (isResetOnDisable) ResetAnimation();
}

void UISpineAnimation::PlayAnimation() {
    if (!skeleton || animations.empty()) return;
    EnsureDurations();
    // The first entry replaces whatever track 0 was playing; the rest are queued behind it with
    // their delays.
    skeleton->SetAnimation(0, animations[0].name, animations[0].isLoop);
    for (size_t i = 1; i < animations.size(); ++i)
        skeleton->AddAnimation(0, animations[i].name, animations[i].isLoop, animations[i].delay);
}

// Plays one entry alone, with nothing queued after it; an index outside the list is ignored.
void UISpineAnimation::PlayAnimation(int index) {
    if (!skeleton || index < 0 || index >= static_cast<int>(animations.size())) return;
    EnsureDurations();
    skeleton->SetAnimation(0, animations[index].name, animations[index].isLoop);
}

void UISpineAnimation::PlayAnimationWithSkin(int index) {
    if (index < 0 || index >= static_cast<int>(skins.size())) return;
    PlayAnimationWithSkin(skins[index]);
}

void UISpineAnimation::PlayAnimationWithSkin(const std::string& skinName) {
    currentSkin = skinName;
    if (skeleton) skeleton->SetToSetupPose();
    PlayAnimation();
}

void UISpineAnimation::ResetAnimation() {
    if (!skeleton) return;
    skeleton->ClearTracks();
    skeleton->SetToSetupPose();
}

}  // namespace Tavo
