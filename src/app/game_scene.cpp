#include "app/game_scene.h"

#include <string>
#include <vector>

#include "app/boot_log_controller.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "flow/data_controller.h"
#include "framework/event_controller.h"
#include "framework/static_objects_container.h"
#include "level_data/game_config.h"
#include "services/services_controller.h"

namespace Tavo::App {
namespace {
// One object of the scene: its name and what goes on it.
struct SceneNode {
    const char* name;
    void (*build)(Engine::GameObject& object);
};

// --- The scene's contents: add controllers and groups here. ---

// Under "StaticObjects/StaticControllers": live across scene loads.
const std::vector<SceneNode>& PersistentControllers() {
    static const std::vector<SceneNode> nodes = {
        {"BootLogPersistent", [](Engine::GameObject& o) { o.AddComponent<BootLogController>(); }},
        {"ServicesController", [](Engine::GameObject& o) { o.AddComponent<ServicesController>(); }},
    };
    return nodes;
}

// Under "EventController": belong to this scene.
const std::vector<SceneNode>& SceneControllers() {
    static const std::vector<SceneNode> nodes = {
        {"BootLog", [](Engine::GameObject& o) { o.AddComponent<BootLogController>(); }},
        {"DataController",
         [](Engine::GameObject& o) {
             o.AddComponent<DataController>()->m_GameConfig = GameConfig::Load();
         }},
    };
    return nodes;
}

// Under "Groups": every group of the scene.
const std::vector<SceneNode>& SceneGroups() {
    static const std::vector<SceneNode> nodes = {};
    return nodes;
}

void AddNodes(Engine::Transform* parent, const std::vector<SceneNode>& nodes) {
    for (const SceneNode& node : nodes) {
        Engine::GameObject* object = Engine::GameObject::Create(node.name, parent);
        node.build(*object);
    }
}
}  // namespace

void BuildGameScene() {
    Engine::GameObject* staticRoot = Engine::GameObject::Create("StaticObjects");
    auto* container = staticRoot->AddComponent<StaticObjectsContainer>();
    Engine::GameObject* staticParent =
        Engine::GameObject::Create("StaticControllers", staticRoot->transform());
    container->staticControllersParent = staticParent->transform();
    AddNodes(staticParent->transform(), PersistentControllers());

    Engine::GameObject* eventRoot = Engine::GameObject::Create("EventController");
    eventRoot->AddComponent<EventController>();
    AddNodes(eventRoot->transform(), SceneControllers());

    Engine::GameObject* groups = Engine::GameObject::Create("Groups");
    AddNodes(groups->transform(), SceneGroups());
}

void RegisterGameScene() {
    Engine::SceneManager::RegisterScene(std::string(kGameSceneName), [] { BuildGameScene(); });
}

}  // namespace Tavo::App
