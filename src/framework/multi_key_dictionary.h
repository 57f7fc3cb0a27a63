#pragma once
// MultiKeyDictionary<T1, T2, T3>: a table of tables. Indexing by the first key gives
// the inner table, created empty when missing.

#include <unordered_map>

namespace Tavo {

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    using Inner = std::unordered_map<T2, T3>;
    using std::unordered_map<T1, Inner>::unordered_map;

    Inner& operator[](const T1& key1) { return this->try_emplace(key1).first->second; }
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) != 0;
    }
    using std::unordered_map<T1, Inner>::contains;
};

}  // namespace Tavo
