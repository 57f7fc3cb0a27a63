#include "engine/scene.h"

#include <map>

#include "engine/log.h"
#include "engine/object.h"

namespace Engine {
namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    int batchDepth = 0;
    std::vector<WeakRef<GameObject>> batchNoted;
    std::vector<std::function<void()>> afterDelivery;
    std::vector<std::unique_ptr<Scene>> retired;
};
SceneState& S() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static SceneState& s = *new SceneState;
    return s;
}

void DestroyRoots(Scene& scene) {
    // Destroying may create or destroy other roots; take them one at a time. A root
    // already being destroyed (we were reached from its own OnDisable/OnDestroy)
    // finishes on its own.
    for (;;) {
        GameObject* next = nullptr;
        for (auto it = scene.roots().rbegin(); it != scene.roots().rend() && !next; ++it)
            if (!(*it)->isBeingDestroyed()) next = it->get();
        if (!next) return;
        next->DestroyNow();
    }
}

// Frees a scene, or keeps it until its last root (one being destroyed further up
// the stack) has left it.
void Retire(std::unique_ptr<Scene>& scene) {
    SceneState& s = S();
    std::erase_if(s.retired, [](const std::unique_ptr<Scene>& r) { return r->roots().empty(); });
    if (scene && !scene->roots().empty()) s.retired.push_back(std::move(scene));
    scene.reset();
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : m_roots)
        out.push_back(r.get());
    return out;
}

ActivationBatch::ActivationBatch() {
    S().batchDepth++;
}

ActivationBatch::~ActivationBatch() {
    SceneState& s = S();
    if (--s.batchDepth > 0) return;
    // Deliver in the order objects were noted. Take the list first: a hook that
    // opens a batch of its own (Awake instantiating a template) delivers only that.
    std::vector<WeakRef<GameObject>> noted = std::move(s.batchNoted);
    s.batchNoted.clear();
    for (auto& ref : noted)
        if (GameObject* g = ref.Get()) g->DeliverPendingHooks();
    std::vector<std::function<void()>> after = std::move(s.afterDelivery);
    s.afterDelivery.clear();
    for (auto& call : after)
        call();
}

void ActivationBatch::AfterDelivery(std::function<void()> call) {
    if (!call) return;
    if (IsOpen())
        S().afterDelivery.push_back(std::move(call));
    else
        call();
}

bool ActivationBatch::IsOpen() {
    return S().batchDepth > 0;
}

void ActivationBatch::Note(GameObject* object) {
    auto& noted = S().batchNoted;
    if (noted.empty() || noted.back().Get() != object) noted.emplace_back(object);
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return S().builders.count(name) != 0;
}

void SceneManager::LoadScene(const std::string& name) {
    S().pendingLoad = name;
}

void SceneManager::LoadSceneImmediate(const std::string& name) {
    SceneState& s = S();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    while (s.active) {
        Scene* unloading = s.active.get();
        DestroyRoots(*unloading);
        if (s.active.get() == unloading) {
            Retire(s.active);
            break;
        }
        // A hook of the old scene loaded another one meanwhile: that one goes too.
    }
    s.active = std::make_unique<Scene>(name);
    Builder builder = it->second;  // the builder may register scenes
    ActivationBatch batch;
    builder();
}

void SceneManager::ReloadActiveScene() {
    if (S().active) LoadScene(S().active->name());
}

Scene* SceneManager::GetActiveScene() {
    SceneState& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Default");
    return s.active.get();
}

Scene* SceneManager::PersistentScene() {
    SceneState& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.persistent.get();
}

SceneManager::SceneList SceneManager::LoadedScenes() {
    SceneState& s = S();
    SceneList out;
    if (s.active) out.scenes[out.count++] = s.active.get();
    if (s.persistent) out.scenes[out.count++] = s.persistent.get();
    return out;
}

void SceneManager::ProcessPendingLoad() {
    SceneState& s = S();
    if (s.pendingLoad.empty()) return;
    std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    LoadSceneImmediate(name);
}

void SceneManager::Reset() {
    SceneState& s = S();
    if (s.active) DestroyRoots(*s.active);
    if (s.persistent) DestroyRoots(*s.persistent);
    Retire(s.active);
    Retire(s.persistent);
    s.pendingLoad.clear();
    s.batchNoted.clear();
    s.afterDelivery.clear();
    s.batchDepth = 0;
}

}  // namespace Engine
