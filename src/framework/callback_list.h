#pragma once
// CallbackList: an ordered list of delegates that is shared, never changed in place.
// Adding or removing builds a new list, so a delivery in progress keeps walking the
// list it started with (as multicast delegates behave) and re-entrant changes are
// safe. Walking it neither allocates nor copies delegates.

#include <algorithm>
#include <memory>
#include <vector>

namespace Tavo {

template <class D>
class CallbackList {
public:
    using Snapshot = std::shared_ptr<const std::vector<D>>;

    Snapshot snapshot() const { return m_items; }
    size_t size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }
    bool Contains(const D& d) const {
        return m_items && std::find(m_items->begin(), m_items->end(), d) != m_items->end();
    }

    void Append(const D& d) {
        auto next = m_items ? std::make_shared<std::vector<D>>(*m_items)
                            : std::make_shared<std::vector<D>>();
        next->push_back(d);
        m_items = std::move(next);
    }
    // Removes the last element equal to `d`; false when there is none.
    bool RemoveLast(const D& d) {
        if (!m_items) return false;
        auto it = std::find(m_items->rbegin(), m_items->rend(), d);
        if (it == m_items->rend()) return false;
        auto next = std::make_shared<std::vector<D>>(*m_items);
        next->erase(next->begin() + (std::distance(it, m_items->rend()) - 1));
        m_items = std::move(next);
        return true;
    }
    // Drops delegates whose target object has been destroyed.
    void RemoveDead() {
        if (!m_items) return;
        auto next = std::make_shared<std::vector<D>>(*m_items);
        std::erase_if(*next, [](const D& d) { return !d.IsTargetAlive(); });
        m_items = std::move(next);
    }

private:
    Snapshot m_items;
};

// Calls every live delegate of `snapshot` with `args`; answers whether a dead one was
// seen (the owner then drops them).
template <class Snapshot, class... A>
bool InvokeLive(const Snapshot& snapshot, A&&... args) {
    if (!snapshot) return false;
    bool sawDead = false;
    for (const auto& d : *snapshot) {
        if (!d.IsTargetAlive()) {
            sawDead = true;
            continue;
        }
        d(args...);
    }
    return sawDead;
}

}  // namespace Tavo
