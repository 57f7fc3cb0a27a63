#pragma once
// A string-keyed table that can be searched with a string_view without building a
// std::string, so a raise does not allocate.

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tavo {

struct StringKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringTable = std::unordered_map<std::string, V, StringKeyHash, std::equal_to<>>;

}  // namespace Tavo
