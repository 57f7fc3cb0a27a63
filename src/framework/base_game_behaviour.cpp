/*
 * Switches objects on or off, skipping null targets.
 */
#include "framework/base_game_behaviour.h"

namespace Tavo {

void BaseGameBehaviour::SetActive(bool isActive) {
    if (gameObject()) gameObject()->SetActive(isActive);
}

void BaseGameBehaviour::SetActive(Engine::GameObject* sceneObject, bool isActive) {
    if (sceneObject) sceneObject->SetActive(isActive);
}

void BaseGameBehaviour::SetActive(Engine::Component* component, bool isActive) {
    if (component && component->gameObject()) component->gameObject()->SetActive(isActive);
}

// Called on each alternative with the same objMatch, this leaves just the matching one active; a
// null objMatch switches obj off.
void BaseGameBehaviour::SetActiveObjectIfMatch(Engine::GameObject* obj,
                                               const Engine::GameObject* objMatch) {
    if (obj) obj->SetActive(obj == objMatch);
}

}  // namespace Tavo
