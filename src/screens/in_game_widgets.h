#pragma once
// The in-game screen's widgets.
//   InGameTargetImage   one objective on the banner (count, or a tick when done)
//   InGameTopBanner     the objective banner: any-colour, candy, frozen, wooden and
//                       six colour targets
//   InGameBtnHelper     a booster button with its lock before the unlock level
//   UITextHelperCount   the booster count badge, following the player's record

#include "level_data/common_types.h"
#include "screens/ui_text_count_animation.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Tavo {

class InGameTargetImage : public BaseGameBehaviour {
public:
    Engine::GameObject* imgTargetFinish = nullptr;
    Engine::UI::Text* txtTargetAmount = nullptr;
    int targetAmount = 0;

    // 0 hides the target; otherwise shows it with its count.
    void SetTargetAmount(int n);
    // Negative values are ignored; at 0 the tick replaces the count.
    void SetTargetValue(int v);
    // Lowers the count by `by`, never below 0.
    void Decrease(int by);
};

class InGameTopBanner : public BaseGameBehaviour {
public:
    InGameTargetImage* rainbowTarget = nullptr;
    InGameTargetImage* candyTarget = nullptr;
    InGameTargetImage* freezeCubeTarget = nullptr;
    InGameTargetImage* woodenBoxTarget = nullptr;
    InGameTargetImage* blueTarget = nullptr;
    InGameTargetImage* redTarget = nullptr;
    InGameTargetImage* greenTarget = nullptr;
    InGameTargetImage* orangeTarget = nullptr;
    InGameTargetImage* pinkTarget = nullptr;
    InGameTargetImage* yellowTarget = nullptr;

    void OnNewGame(int anyColour, int candy, int frozen, int wooden);
    void SetParticularTargetNumber(Features::Common::JellyType colour, int amount);
    // The colour's target (Color1..Color6), or null.
    InGameTargetImage* ColourTarget(Features::Common::JellyType colour) const;
};

class InGameBtnHelper : public BaseGameBehaviour {
public:
    Engine::UI::Button* btn = nullptr;
    Engine::GameObject* imgDisabled = nullptr;
    Engine::GameObject* imgIconInfo = nullptr;
    Engine::UI::Text* txtLevelUnlock = nullptr;
    Engine::GameObject* objLock = nullptr;
    int lvlUnlock = 1;

    void Start() override;
    void SetButtonState(bool isEnable);
};

class UITextHelperCount : public UITextCountAnimation {
public:
    Features::Common::HelperType helperType = Features::Common::HelperType::RainbowBlock;
    Engine::GameObject* imgAds = nullptr;
    Engine::GameObject* imgInfo = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Refresh(bool force);

private:
    void OnHelperChanged();
};

}  // namespace Tavo
