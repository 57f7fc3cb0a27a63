/*
 * Cuts text at the first match of two markers and caches the decimal text of integers.
 */
#include "util/string_helper.h"

#include <unordered_map>

const std::string& StringHelper::GetNumber(int n) {
    // Entries are never removed, and an unordered_map keeps its elements in place when it grows,
    // so returned references stay valid.
    static std::unordered_map<int, std::string> s_MapNumber;
    auto it = s_MapNumber.find(n);
    if (it == s_MapNumber.end()) it = s_MapNumber.emplace(n, std::to_string(n)).first;
    return it->second;
}

std::string StringHelper::RemoveBetweenString(std::string_view text, std::string_view start,
                                              std::string_view end) {
    std::size_t from = text.find(start);
    if (from == std::string_view::npos) return std::string(text);
    // Searching past the start marker lets both markers be the same text.
    std::size_t to = text.find(end, from + start.size());
    if (to == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, from));
    out += text.substr(to + end.size());
    return out;
}

std::string StringHelper::GetBetweenString(std::string_view text, std::string_view start,
                                           std::string_view end, bool includeStartEndString) {
    std::size_t from = text.find(start);
    if (from == std::string_view::npos) return {};
    std::size_t inner = from + start.size();
    // Searching for an empty marker would match at once and always give an empty result.
    std::size_t to = end.empty() ? text.size() : text.find(end, inner);
    if (to == std::string_view::npos) return {};
    if (includeStartEndString) return std::string(text.substr(from, to + end.size() - from));
    return std::string(text.substr(inner, to - inner));
}
