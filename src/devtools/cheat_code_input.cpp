#include "devtools/cheat_code_input.h"

#include <any>
#include <stdexcept>

namespace Tavo::Modules {
namespace {
// `read` is std::stoi or std::stof; a partial read, an empty text or a value out of
// range is refused alike.
template <class T, class Read>
T ParseWhole(const std::string& text, const std::string& what, Read read) {
    std::size_t used = 0;
    T value{};
    try {
        value = read(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size())
        throw std::invalid_argument("\"" + text + "\" is not " + what);
    return value;
}
}  // namespace

std::string InputText(const CheatCodeParam& entry) {
    if (entry.inputParams.empty()) return {};
    const auto* text = std::any_cast<std::string>(&entry.inputParams[0].value);
    return text ? *text : std::string();
}

int ParseInt(const std::string& text, const std::string& what) {
    return ParseWhole<int>(
        text, what, [](const std::string& s, std::size_t* used) { return std::stoi(s, used); });
}

float ParseFloat(const std::string& text, const std::string& what) {
    return ParseWhole<float>(
        text, what, [](const std::string& s, std::size_t* used) { return std::stof(s, used); });
}

}  // namespace Tavo::Modules
