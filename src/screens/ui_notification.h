#pragma once
// UINotification: the notification lists of screens and widgets (onShow, onHide,
// onHaveFocus ...). Listeners are added with a token and removed by it; raising
// walks a copy, so a listener may add or remove listeners.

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
        std::erase_if(m_Items, [token](const Item& i) { return i.token == token; });
    }
    void Clear() { m_Items.clear(); }
    size_t size() const { return m_Items.size(); }
    void Invoke(Args... args) const {
        std::vector<Item> items = m_Items;
        for (const Item& i : items)
            if (i.listener) i.listener(args...);
    }

private:
    struct Item {
        int token;
        Listener listener;
    };
    std::vector<Item> m_Items;
    int m_Next = 0;
};

}  // namespace Tavo
