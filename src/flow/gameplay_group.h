#pragma once
// GamePlayGroup: owns the level being played and remembers the screen in front.

#include "framework/base_game_behaviour.h"
#include "framework/registration.h"
#include "level_data/common_types.h"

namespace Engine {
class Camera;
}
namespace Tavo::Features::GamePlay {
class ILevelController;
class NormalLevelController;
class GamePlayUserInput;
}  // namespace Tavo::Features::GamePlay

namespace Tavo {

class ScreenUI;

class GamePlayGroup : public BaseGameBehaviour, public IGroup {
public:
    ScreenUI* GameState = nullptr;
    Engine::Camera* mainCamera = nullptr;
    Engine::Camera* uiCamera = nullptr;
    Features::GamePlay::ILevelController* currentLevelController = nullptr;
    Features::GamePlay::GamePlayUserInput* gamePlayUserInput = nullptr;
    Features::GamePlay::NormalLevelController* normalLevelController = nullptr;

    // Contract: before any awake; registers the group in Pool.
    void LocateGroup() override;
    void SetGameState(ScreenUI* screen) { GameState = screen; }
    // Disposes the current level and loads `level` with the controller for the
    // type; a type other than Normal throws std::out_of_range("levelType").
    void SetNewLevel(int level, Features::Common::LevelType levelType);
    // The level counts as won.
    void SetFinishPlay();
    Features::GamePlay::NormalLevelController* GetNormalLevel() const {
        return normalLevelController;
    }
    bool IsWin() const;
};

}  // namespace Tavo
