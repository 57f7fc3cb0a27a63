/*
 * Turns jelly colours and item kinds into text, and reads colours back from the loose spelling of
 * level documents. A name written for a value inside the colour enumeration parses back to the
 * same value, while an outside number such as 25 is written as "25" and refused on reading.
 */
#include "level_data/common_types.h"

#include <cctype>
#include <charconv>

namespace Tavo::Features::Common {

std::string JellyTypeName(JellyType type) {
    int value = static_cast<int>(type);
    if (type == JellyType::Default) return "Default";
    if (type == JellyType::Rainbow) return "Rainbow";
    if (value >= 1 && value <= kJellyColorCount) return "Color" + std::to_string(value);
    return std::to_string(value);
}

std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Jelly:
            return "Jelly";
        case ItemType::Candy:
            return "Candy";
        case ItemType::Frozen:
            return "Frozen";
        case ItemType::TNT:
            return "TNT";
        case ItemType::WOODEN:
            return "WOODEN";
    }
    return std::to_string(static_cast<int>(type));
}

std::optional<JellyType> ParseJellyType(std::string_view text) {
    std::string key;
    // Underscores vanish wherever they stand, so "COLOR_1" becomes "color1" before any comparison.
    // The unsigned char cast keeps tolower defined for bytes above 127.
    for (char c : text) {
        if (c == '_') continue;
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    auto first = key.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    key = key.substr(first, key.find_last_not_of(" \t") - first + 1);

    int number = 0;
    auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The number must fill the whole key: "7" gives Color7, while "7x" or a number too large for
    // int falls through and ends as nullopt.
    if (err == std::errc() && end == key.data() + key.size()) {
        if (number < 0 || number > static_cast<int>(JellyType::Rainbow)) return std::nullopt;
        return static_cast<JellyType>(number);
    }
    if (key == "default") return JellyType::Default;
    if (key == "rainbow") return JellyType::Rainbow;
    // The size test leaves at least one character after "color", which front() below needs.
    if (key.size() > 5 && key.compare(0, 5, "color") == 0) {
        std::string_view digits(key.data() + 5, key.size() - 5);
        if (digits.front() == '0') return std::nullopt;  // "Color01" names no member
        int n = 0;
        auto [e, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec == std::errc() && e == digits.data() + digits.size() && n >= 1 &&
            n <= kJellyColorCount)
            return static_cast<JellyType>(n);
    }
    return std::nullopt;
}

}  // namespace Tavo::Features::Common
