/*
 * Keeps the tree of game objects: who owns whom, which objects are active and when their
 * behaviours hear of it. AttachUnder and Detach move the owning pointer in and out of a parent's
 * child list or the scene's roots, and RefreshActive carries a change of state down the tree.
 * While an ActivationBatch is open, objects are noted instead of hooked, and DeliverPendingHooks
 * later runs the hooks of a subtree.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene.h"

namespace Engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    // Linked by hand rather than through AttachComponent. Being pushed first keeps the transform
    // at index 0, which GetComponent and the destructor's order rely on.
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_gameObject = this;
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components (the transform last), mirroring creation.
    m_children.clear();
    // Popping from the back fixes the order, newest first; clear() promises none.
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    raw->AttachUnder(parentObject, std::move(owned), -1);
    // The object's own flag starts true, so it is exactly as active as its parent. Setting the
    // state directly is enough because no behaviour exists yet to be told.
    raw->m_activeInHierarchy = parentObject ? parentObject->m_activeInHierarchy : true;
    AdvanceVisibilityStamp();
    if (ActivationBatch::IsOpen()) ActivationBatch::Note(raw);
    return raw;
}

Scene* GameObject::scene() const {
    return m_scene;
}

// `self` owns this very object. An index below zero or past the end appends, and an index equal to
// the size inserts at the end, which is the same place.
void GameObject::AttachUnder(GameObject* parent, std::unique_ptr<GameObject> self, int index) {
    std::vector<std::unique_ptr<GameObject>>* list;
    if (parent) {
        m_parent = parent;
        m_scene = parent->m_scene;
        list = &parent->m_children;
    } else {
        m_parent = nullptr;
        // A root that already has a scene stays in it; only an object without one joins the active
        // scene.
        Scene* scene = m_scene ? m_scene : SceneManager::GetActiveScene();
        m_scene = scene;
        list = &scene->m_roots;
    }
    if (index < 0 || index > static_cast<int>(list->size()))
        list->push_back(std::move(self));
    else
        list->insert(list->begin() + index, std::move(self));
    // Must follow the assignment of m_parent, so that the new ancestors are counted too.
    NoteStructureChange();
    // Descendants follow the scene of their root.
    ForEachInHierarchy([this](GameObject* g) { g->m_scene = m_scene; });
}

// Hands ownership to the caller: dropping the result destroys this object. m_parent and m_scene
// keep their old values until AttachUnder sets them. Null means the owning list did not hold the
// object.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    if (m_parent) m_parent->NoteStructureChange();
    return self;
}

void GameObject::NoteStructureChange() {
    for (GameObject* g = this; g; g = g->m_parent)
        ++g->m_structureVersion;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->m_gameObject = this;
    Component* raw = component.get();
    m_components.push_back(std::move(component));
    NoteStructureChange();
    // The component is already in the list here, so its hooks can find it through the object. In
    // an open batch the object is noted, not the component.
    if (auto* b = raw->AsBehaviour()) {
        if (ActivationBatch::IsOpen())
            ActivationBatch::Note(this);
        else
            b->SyncActivation(m_activeInHierarchy);
    }
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](auto& c) { return c.get() == component; });
    if (it == m_components.end()) return;
    // The hooks run while the component is still attached, so they can still reach its object and
    // siblings.
    if (auto* b = component->AsBehaviour()) b->SendDestroyHooks();
    // Find again: the hooks may have added components.
    it = std::find_if(m_components.begin(), m_components.end(),
                      [component](auto& c) { return c.get() == component; });
    if (it != m_components.end()) {
        m_components.erase(it);
        NoteStructureChange();
    }
}

// Under an inactive parent only the own flag changes: RefreshActive gets the same combined state
// as before and returns. The flag takes effect once the parent becomes active.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

namespace {
// Hooks may add, remove or re-parent components and children while we walk them
// (an OnDisable that recycles its own object): walk a snapshot and skip what left.
// Walks nest (a child's inside its parent's, and a hook may start another), so
// each depth keeps buffers of its own, reused walk after walk: activating a
// pooled object allocates nothing once warm.
class Snapshot {
public:
    // Takes the current depth as its index and moves the counter on, so a walk started inside this
    // one gets the next buffers. Depth grows by one at a time, so one push is enough.
    explicit Snapshot(const GameObject& g) : m_depth(Depth()++) {
        auto& pool = Pool();
        if (pool.size() <= m_depth) pool.push_back(std::make_unique<Buffers>());
        Buffers& b = *pool[m_depth];
        b.behaviours.clear();
        b.children.clear();
        for (auto& c : g.components())
            if (auto* behaviour = c->AsBehaviour()) b.behaviours.emplace_back(behaviour);
        for (auto& c : g.children())
            b.children.emplace_back(c.get());
    }
    ~Snapshot() { --Depth(); }
    // A copy would lower the depth twice.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<WeakRef<Behaviour>>& behaviours() const {
        return Pool()[m_depth]->behaviours;
    }
    const std::vector<WeakRef<GameObject>>& children() const { return Pool()[m_depth]->children; }

private:
    struct Buffers {
        std::vector<WeakRef<Behaviour>> behaviours;
        std::vector<WeakRef<GameObject>> children;
    };
    // The buffers sit behind pointers because a nested walk may grow the pool while an outer loop
    // still holds a reference to its own list.
    static std::vector<std::unique_ptr<Buffers>>& Pool() {
        static thread_local std::vector<std::unique_ptr<Buffers>> pool;
        return pool;
    }
    static size_t& Depth() {
        static thread_local size_t depth = 0;
        return depth;
    }
    size_t m_depth;
};
}  // namespace

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && m_activeSelf;
    bool changed = now != m_activeInHierarchy;
    // Every child's state follows its parent's, and the hooks of each object follow
    // its state (or wait in the open build): when this object's state stays, nothing
    // below it changes either.
    if (!changed) return;
    // Stored before the hooks run, so they see the new state.
    m_activeInHierarchy = now;
    AdvanceVisibilityStamp();
    Snapshot snapshot(*this);
    if (ActivationBatch::IsOpen()) {
        if (changed) ActivationBatch::Note(this);
    } else {
        // Passes the member, not `now`: if a hook switches this object again, the remaining
        // behaviours get the latest state.
        for (auto& ref : snapshot.behaviours())
            if (Behaviour* b = ref.Get(); b && b->gameObject() == this)
                b->SyncActivation(m_activeInHierarchy);
    }
    for (auto& ref : snapshot.children())
        if (GameObject* child = ref.Get(); child && child->m_parent == this)
            child->RefreshActive(m_activeInHierarchy);
}

// The flags were already settled while the batch was open and only the hooks are due, so this
// visits the children without the early return of RefreshActive.
void GameObject::DeliverPendingHooks() {
    Snapshot snapshot(*this);
    for (auto& ref : snapshot.behaviours())
        if (Behaviour* b = ref.Get(); b && b->gameObject() == this)
            b->SyncActivation(m_activeInHierarchy);
    for (auto& ref : snapshot.children())
        if (GameObject* child = ref.Get(); child && child->m_parent == this)
            child->DeliverPendingHooks();
}

void GameObject::NotifyDestroy() {
    // Set before any hook, so a DestroyNow on this object from inside one returns at once.
    m_destroying = true;
    MarkDestroyPending();
    Snapshot snapshot(*this);
    for (auto& ref : snapshot.behaviours()) {
        Behaviour* b = ref.Get();
        if (!b || b->gameObject() != this) continue;
        RoutineScheduler::StopAll(b);
        b->SendDestroyHooks();
    }
    for (auto& ref : snapshot.children())
        if (GameObject* child = ref.Get(); child && child->m_parent == this) child->NotifyDestroy();
}

void GameObject::DestroyNow() {
    if (m_destroying) return;
    // The hooks run while the subtree is still attached. Detach then takes it out of its list
    // before the destructors start.
    NotifyDestroy();
    std::unique_ptr<GameObject> self = Detach();
    // `self` goes out of scope here and frees the whole subtree.
}

}  // namespace Engine
