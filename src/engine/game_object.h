#pragma once
// Game objects: a name, an own active flag, ordered children and components by
// type. A game object owns its children and components; the scene owns its roots.
// Objects made while a scene or template is being built receive Awake/OnEnable
// only when the build is finished, so Awake can see the whole tree.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Makes a new object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    Scene* scene() const;
    GameObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Moves on whenever an object or component is added below here (this object
    // included), or one is removed, or children are reordered: a walker that keeps
    // what it found in a subtree asks this instead of walking it again.
    uint64_t structureVersion() const { return m_structureVersion; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }

    // First component of type T in component order (the transform is first).
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first in child order. Inactive objects
    // (and everything below them) are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then the ancestors (inactive ones too).
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // Depth-first pre-order walk of this object and its descendants.
    template <class F>
    void ForEachInHierarchy(F&& visit, bool includeInactive = true) {
        if (!includeInactive && !m_activeInHierarchy) return;
        visit(this);
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children[i]->ForEachInHierarchy(visit, includeInactive);
    }

    void DestroyNow() override;
    bool isBeingDestroyed() const { return m_destroying; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class Runtime;
    friend class ActivationBatch;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : m_children)
            child->CollectInChildren(out, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponent(Component* component);
    // Recomputes active-in-hierarchy below here and delivers the hooks.
    void RefreshActive(bool parentActive);
    // Delivers pending Awake/OnEnable to this subtree (after a build finishes).
    void DeliverPendingHooks();
    void NotifyDestroy();
    // Moves the structure version of this object and of every ancestor on.
    void NoteStructureChange();
    std::unique_ptr<GameObject> Detach();
    void AttachUnder(GameObject* parent, std::unique_ptr<GameObject> self, int index);

    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    uint64_t m_structureVersion = 0;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace Engine
