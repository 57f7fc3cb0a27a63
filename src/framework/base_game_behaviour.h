#pragma once
// BaseGameBehaviour: the base of the game's behaviours. Adds the shared shortcuts
// (see GameShortcuts), SetActive helpers and MultipleFind. A subclass that
// overrides one SetActive should add `using BaseGameBehaviour::SetActive;` to keep
// the other forms visible.

#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "framework/base_behaviour.h"
#include "framework/game_shortcuts.h"

namespace Tavo {

class BaseGameBehaviour : public BaseBehaviour, public GameShortcuts, public BehaviourShortcuts {
public:
    // Activates or deactivates this behaviour's own object.
    virtual void SetActive(bool isActive);
    // Activates or deactivates `sceneObject`; nothing when it is null.
    virtual void SetActive(Engine::GameObject* sceneObject, bool isActive);
    // Activates or deactivates the component's object; nothing when it is null.
    virtual void SetActive(Engine::Component* component, bool isActive);

    // When `obj` is not null, makes it active exactly when it is `objMatch` (shows
    // one of several alternative images).
    static void SetActiveObjectIfMatch(Engine::GameObject* obj, const Engine::GameObject* objMatch);

    // Every T in the loaded scenes, in scene and tree order.
    template <class T>
    static std::vector<T*> MultipleFind(bool includeInActive = false) {
        return Engine::FindObjectsOfType<T>(includeInActive);
    }
};

}  // namespace Tavo
