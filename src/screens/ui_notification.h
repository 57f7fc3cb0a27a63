#pragma once
// UINotification: the notification lists of screens and widgets (onShow, onHide,
// onHaveFocus ...). Listeners are added with a token and removed by it. A listener
// may add or remove listeners while the list is raised: removed ones are not
// called any more, added ones wait for the next raise. Raising allocates nothing
// (screens show and hide often).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Tavo {

template <class... Args>
class UINotification {
public:
    using Listener = std::function<void(Args...)>;
    int Add(Listener listener) {
        m_Items.push_back({++m_Next, std::move(listener)});
        return m_Next;
    }
    void Remove(int token) {
        for (Item& i : m_Items)
            if (i.token == token) {
                i.token = 0;  // dropped now; taken out of the list once no raise runs
                i.listener = nullptr;
                m_Dropped = true;
            }
        Compact();
    }
    void Clear() {
        for (Item& i : m_Items) {
            i.token = 0;
            i.listener = nullptr;
        }
        m_Dropped = !m_Items.empty();
        Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (const Item& i : m_Items)
            if (i.token != 0) ++n;
        return n;
    }
    void Invoke(Args... args) const {
        ++m_Raising;
        // Only the listeners there when the raise began; indices stay valid because
        // nothing is taken out of the list while a raise runs.
        const size_t count = m_Items.size();
        for (size_t k = 0; k < count; ++k) {
            if (m_Items[k].token == 0 || !m_Items[k].listener) continue;
            // Moved out while it runs (a move allocates nothing): a listener that adds
            // one may move the list's storage under it.
            auto& items = const_cast<std::vector<Item>&>(m_Items);
            const int token = items[k].token;
            Listener call = std::move(items[k].listener);
            items[k].listener = nullptr;
            call(args...);
            if (items[k].token == token) items[k].listener = std::move(call);
        }
        --m_Raising;
        const_cast<UINotification*>(this)->Compact();
    }

private:
    struct Item {
        int token;
        Listener listener;
    };
    void Compact() {
        if (m_Raising > 0 || !m_Dropped) return;
        std::erase_if(m_Items, [](const Item& i) { return i.token == 0; });
        m_Dropped = false;
    }
    std::vector<Item> m_Items;
    int m_Next = 0;
    mutable int m_Raising = 0;
    bool m_Dropped = false;
};

}  // namespace Tavo
