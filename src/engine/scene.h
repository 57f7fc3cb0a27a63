#pragma once
// Scenes and scene loading. A scene is built by a registered builder function that
// makes its objects; loading replaces the active scene (objects marked to survive
// live in the persistent scene). Finding objects of a type walks the loaded scenes.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace Engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Runtime;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

// While alive, objects made or activated receive Awake/OnEnable only when the
// outermost batch ends, in the order they were made. Scene loads and template
// instantiation use it so that Awake sees a finished tree.
class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
    static bool IsOpen();
    static void Note(GameObject* object);
    // Runs `call` once the outermost batch has delivered its hooks (at once when no
    // batch is open), so it can rely on Awake having run.
    static void AfterDelivery(std::function<void()> call);
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // Loads at the end of the current frame.
    static void LoadScene(const std::string& name);
    // Loads now: destroys the active scene's objects, then builds the new one.
    static void LoadSceneImmediate(const std::string& name);
    static void ReloadActiveScene();
    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    // Active scene first, then the persistent one (if it exists). A small list
    // held by value: object searches walk it every frame.
    struct SceneList {
        std::array<Scene*, 2> scenes{};
        size_t count = 0;
        Scene* const* begin() const { return scenes.data(); }
        Scene* const* end() const { return scenes.data() + count; }
        size_t size() const { return count; }
    };
    static SceneList LoadedScenes();
    static void ProcessPendingLoad();
    static void Reset();
};

// Every T on objects of the loaded scenes, in scene and tree order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (auto& root : scene->roots()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : SceneManager::LoadedScenes())
        for (auto& root : scene->roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace Engine
