#pragma once
// TestController: a developer helper (space reloads the first scene) and the
// templates of a controller, group and configuration new features start from.

#include "framework/base_config.h"
#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/registration.h"

namespace Tavo {

class TestController : public BaseGameBehaviour, public IController, public IEventListener {
public:
    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    // Contract: every frame; the space key reloads the first scene.
    void Update() override;
    // Logs "Reload Scene", stops every animation and reloads the first scene.
    void ReloadScene();
};

class EmptyController : public BaseGameBehaviour, public IController, public IEventListener {
public:
    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
};

class EmptyGroup : public BaseGameBehaviour, public IGroup {
public:
    void LocateGroup() override;
};

}  // namespace Tavo

namespace Tavo {
// The template of a configuration asset.
class EmptyConfig : public BaseConfig {};
}  // namespace Tavo
