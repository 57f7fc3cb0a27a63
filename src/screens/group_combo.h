#pragma once
// GroupCombo: the combo banner of the in-game screen, played when a cascade ends
// with three or more merge groups (double / triple / quad banners, one picked at
// random). Image banners (ShowVfx) slide in and out; the screen uses the animated
// ones. Both are feedback only and follow one on/off switch.

#include <functional>
#include <vector>

#include "board/combo_config.h"

#include "framework/base_game_behaviour.h"

namespace Engine {
class SkeletonAnimation;
}
namespace Engine::UI {
class Image;
}

namespace Tavo {

class GroupCombo : public BaseGameBehaviour {
public:
    static constexpr float timeEffect = 0.2f;
    static constexpr float startPosX = 600.0f;

    std::vector<Engine::UI::Image*> doubleImages, tripleImages, quadImages;
    std::vector<Engine::SkeletonAnimation*> doubleSkeletons, tripleSkeletons, quadSkeletons;
    float imageComboSize = 1.0f;
    // The remote switch for combos, read at each banner (the combo configuration's
    // remote value, or its default until one arrives).
    std::function<bool()> isUsingCombo = IsUsingComboInGame;

    void ShowAnimation(int count);
    void ShowVfx(int count);
    void DisableAll();
    std::string VfxId() const;

    // Contract: hides every banner once its animation completes.
    void Start() override;
};

}  // namespace Tavo
