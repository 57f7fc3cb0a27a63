#include "engine/object_pool.h"

#include <deque>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace Engine {
namespace {
struct PoolState {
    WeakRef<GameObject> root;
    std::unordered_map<std::string, std::vector<WeakRef<GameObject>>> parked;
    std::unordered_map<int, std::string> templateOf;  // instance id -> template name
    size_t pruneAt = 256;
    bool resetHookAdded = false;
};
PoolState& P() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static PoolState& p = *new PoolState;
    return p;
}

void Forget() {
    PoolState& p = P();
    p.root = {};
    p.parked.clear();
    p.templateOf.clear();
    p.pruneAt = 256;
}

void EnsureResetHook() {
    PoolState& p = P();
    if (p.resetHookAdded) return;
    p.resetHookAdded = true;
    Runtime::AddResetHook(Forget);
}

// Objects destroyed while out of the pool leave their ids behind; drop them now and then.
void PruneTemplateMap() {
    PoolState& p = P();
    if (p.templateOf.size() < p.pruneAt) return;
    std::erase_if(p.templateOf, [](const auto& e) { return !Object::IsAlive(e.first); });
    p.pruneAt = std::max<size_t>(256, p.templateOf.size() * 2);
}

bool Usable(GameObject* g) {
    return g && !g->isDestroyPending() && !g->isBeingDestroyed();
}

Transform* PoolRoot() {
    PoolState& p = P();
    GameObject* root = p.root.Get();
    if (!Usable(root)) {
        root = GameObject::Create("[ObjectPool]");
        p.root = root;
    }
    return root->transform();
}

// Whether components of one dynamic type are poolable, by type: every spawn and
// recycle asks for each component of a whole tree, and a failed cross cast is slow.
bool IsPoolableType(Component* c) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(*c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<IPoolable*>(c) != nullptr).first;
    return it->second;
}

// The poolable components of `g` and its descendants, inactive ones included, in
// the order GetComponentsInChildren gives them.
void CollectPoolables(const GameObject* g, std::vector<IPoolable*>& out) {
    for (const auto& c : g->components())
        if (IsPoolableType(c.get())) out.push_back(dynamic_cast<IPoolable*>(c.get()));
    for (const auto& child : g->children())
        CollectPoolables(child.get(), out);
}

// Lists kept from call to call, one per level of spawns inside spawn hooks: effects
// are spawned and recycled all through play.
template <class F>
void ForEachPoolable(GameObject* g, F&& f) {
    static std::deque<std::vector<IPoolable*>> lists;
    static size_t depth = 0;
    if (lists.size() <= depth) lists.emplace_back();
    std::vector<IPoolable*>& poolables = lists[depth];
    poolables.clear();
    CollectPoolables(g, poolables);
    struct Level {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    for (IPoolable* poolable : poolables)
        f(poolable);
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    ActivationBatch batch;
    GameObject* root = GameObject::Create(prefab.name, parent);
    if (prefab.build) prefab.build(*root);
    return root;
}

GameObject* ObjectPool::Spawn(const Prefab& prefab, Transform* parent) {
    EnsureResetHook();
    PoolState& p = P();
    GameObject* object = nullptr;
    auto& list = p.parked[prefab.name];
    while (!list.empty() && !object) {
        GameObject* candidate = list.back().Get();
        list.pop_back();
        if (Usable(candidate)) object = candidate;
    }
    if (object) {
        object->transform()->SetParent(parent, false);
        object->SetActive(true);
    } else {
        PruneTemplateMap();
        object = Instantiate(prefab, parent);
        object->SetActive(true);
        p.templateOf[object->GetInstanceID()] = prefab.name;
    }
    // Inside a scene or template build Awake comes later; OnSpawned follows it.
    ActivationBatch::AfterDelivery([ref = WeakRef<GameObject>(object)] {
        if (GameObject* g = ref.Get())
            ForEachPoolable(g, [](IPoolable* poolable) { poolable->OnSpawned(); });
    });
    return object;
}

void ObjectPool::Recycle(GameObject* object) {
    if (!Usable(object)) return;
    EnsureResetHook();
    PoolState& p = P();
    auto key = p.templateOf.find(object->GetInstanceID());
    if (key == p.templateOf.end()) {
        Debug::LogWarning("'" + object->name() + "' was not made by the pool; destroying it");
        Object::Destroy(object);
        return;
    }
    auto& list = p.parked[key->second];
    for (auto& parked : list)
        if (parked.Get() == object) return;
    object->SetActive(false);
    object->transform()->SetParent(PoolRoot(), false);
    list.emplace_back(object);
    ForEachPoolable(object, [](IPoolable* poolable) { poolable->OnRecycled(); });
}

int ObjectPool::CountInactive(const Prefab& prefab) {
    auto it = P().parked.find(prefab.name);
    if (it == P().parked.end()) return 0;
    std::erase_if(it->second, [](const WeakRef<GameObject>& g) { return !Usable(g.Get()); });
    return static_cast<int>(it->second.size());
}

void ObjectPool::Clear() {
    PoolState& p = P();
    for (auto& [name, list] : p.parked)
        for (auto& g : list)
            if (GameObject* parked = g.Get(); Usable(parked)) {
                p.templateOf.erase(parked->GetInstanceID());
                Object::Destroy(parked);
            }
    p.parked.clear();
    if (GameObject* root = p.root.Get()) Object::Destroy(root);
    p.root = {};
    // Objects out in the scene stay known, so they can still be recycled.
}

}  // namespace Engine
