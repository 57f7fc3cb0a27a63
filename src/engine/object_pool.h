#pragma once
// Templates and the object pool.
//   Prefab       a named factory that fills a fresh root object
//   Instantiate  builds a template's tree; Awake runs once the whole tree exists
//   IPoolable    optional component interface to reset state around reuse
//   ObjectPool   Spawn/Recycle keyed by template name; parked objects sit inactive
//                under the pool's root in the active scene, so a scene load drops them

#include <functional>
#include <string>

namespace Engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Makes `prefab.name` under `parent` (or as a root of the active scene) and builds it.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Called on every Spawn, after the object is placed and active.
    virtual void OnSpawned() {}
    // Called on Recycle, after the object is parked and inactive: reset for reuse.
    virtual void OnRecycled() {}
};

class ObjectPool {
public:
    // A parked object of this template (reset through IPoolable) or a new one,
    // placed under `parent` with its local transform kept, active on return.
    static GameObject* Spawn(const Prefab& prefab, Transform* parent = nullptr);
    // Deactivates and parks an object made by Spawn. An object the pool did not
    // make is destroyed instead; one already parked is left alone.
    static void Recycle(GameObject* object);
    // Parked objects of this template.
    static int CountInactive(const Prefab& prefab);
    // Destroys every parked object (objects out in the scene can still be recycled).
    static void Clear();
};

}  // namespace Engine
