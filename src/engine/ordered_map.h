#pragma once
// A small map that remembers the order in which keys were first inserted. Weighted
// random choices walk their weight tables in this order, so the order is behaviour,
// not presentation. Lookups are linear: these maps hold a handful of entries.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries)
            Set(entry.first, entry.second);
    }

    // Inserts at the end, or replaces the value in place when the key is present
    // (the key keeps its first position).
    V& Set(const K& key, V value) {
        if (auto it = find(key); it != m_entries.end()) {
            it->second = std::move(value);
            return it->second;
        }
        m_entries.emplace_back(key, std::move(value));
        return m_entries.back().second;
    }
    // The value for `key`, inserted default-constructed at the end when absent.
    V& operator[](const K& key) {
        if (auto it = find(key); it != m_entries.end()) return it->second;
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    bool Contains(const K& key) const { return find(key) != m_entries.end(); }
    const V* Find(const K& key) const {
        auto it = find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    V* Find(const K& key) {
        auto it = find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    bool Remove(const K& key) {
        auto it = find(key);
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }
    void Clear() { m_entries.clear(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    iterator find(const K& key) {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> m_entries;
};

}  // namespace Engine
