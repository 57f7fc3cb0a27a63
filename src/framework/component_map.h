#pragma once
// ComponentMap<TComponent>: integer id -> component, recycling removed components
// through a ComponentPool so that a busy map does not allocate. The id collections
// are cached and rebuilt only after a change. Ids come out in ascending order.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavo {

class IComponentMap {
public:
    virtual ~IComponentMap() = default;
    // Every id, as one cached collection that stays the same until the next change.
    virtual const std::vector<int>& GetArrayObjID() = 0;
    virtual bool IsContain(int id) const = 0;
    // Recycles the component of `id`, if any.
    virtual void Remove(int id) = 0;
    // Recycles every component.
    virtual void RemoveAll() = 0;
};

template <class TComponent>
class ComponentPool {
public:
    // A recycled component, or a new default-constructed one.
    std::unique_ptr<TComponent> Get() {
        if (m_Pool.empty()) return std::make_unique<TComponent>();
        std::unique_ptr<TComponent> c = std::move(m_Pool.back());
        m_Pool.pop_back();
        return c;
    }
    void Free(std::unique_ptr<TComponent> c) {
        if (c) m_Pool.push_back(std::move(c));
    }
    size_t Count() const { return m_Pool.size(); }

private:
    std::vector<std::unique_ptr<TComponent>> m_Pool;  // used as a stack
};

template <class TComponent>
class ComponentMap : public IComponentMap {
public:
    // Adds a component from the pool under `id` and returns it.
    TComponent* AddNew(int id) { return Add(id, m_Pool.Get()); }

    // Adds `component` under `id`; an id already present throws std::invalid_argument.
    TComponent* Add(int id, std::unique_ptr<TComponent> component) {
        if (m_Map.count(id))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::to_string(id));
        TComponent* raw = component.get();
        m_Map.emplace(id, std::move(component));
        MarkChanged();
        return raw;
    }

    TComponent* Get(int id) const {
        auto it = m_Map.find(id);
        return it == m_Map.end() ? nullptr : it->second.get();
    }
    bool IsContain(int id) const override { return m_Map.count(id) != 0; }
    size_t Count() const { return m_Map.size(); }

    void Remove(int id) override {
        auto it = m_Map.find(id);
        if (it == m_Map.end()) return;
        m_Pool.Free(std::move(it->second));
        m_Map.erase(it);
        MarkChanged();
    }
    void RemoveAll() override {
        for (auto& [id, component] : m_Map)
            m_Pool.Free(std::move(component));
        m_Map.clear();
        MarkChanged();
    }

    const std::vector<int>& GetArrayObjID() override {
        if (m_IsArrayChanged) {
            Rebuild(m_ArrayObjID);
            m_IsArrayChanged = false;
        }
        return m_ArrayObjID;
    }
    const std::vector<int>& GetListObjID() {
        if (m_IsListChanged) {
            Rebuild(m_ListObjID);
            m_IsListChanged = false;
        }
        return m_ListObjID;
    }

    const ComponentPool<TComponent>& pool() const { return m_Pool; }

private:
    void MarkChanged() {
        m_IsArrayChanged = true;
        m_IsListChanged = true;
    }
    void Rebuild(std::vector<int>& ids) const {
        ids.clear();
        for (const auto& [id, component] : m_Map)
            ids.push_back(id);
    }

    std::map<int, std::unique_ptr<TComponent>> m_Map;
    std::vector<int> m_ArrayObjID;
    std::vector<int> m_ListObjID;
    bool m_IsArrayChanged = true;
    bool m_IsListChanged = true;
    ComponentPool<TComponent> m_Pool;
};

}  // namespace Tavo
