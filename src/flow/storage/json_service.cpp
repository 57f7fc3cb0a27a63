#include "flow/storage/json_service.h"

namespace Tavo {
namespace {
// The tree of a text; JsonParseError (saying what and where) for malformed text and
// for text too large or too deeply nested to read safely.
Engine::Json::Tree ParseOrThrow(std::string_view json) {
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(json, &report);
    if (!tree) {
        std::string why = report.Empty() ? "malformed JSON" : report.Issues().front().message;
        throw JsonParseError("Cannot parse JSON text: " + why);
    }
    return std::move(*tree);
}
}  // namespace

std::string JsonDotNetModule::WriteTree(const Engine::Json::Tree& tree) const {
    return tree.dump();
}

std::optional<Engine::Json::Tree> JsonDotNetModule::ReadTree(std::string_view json) const {
    if (json.empty()) return std::nullopt;
    return ToJObject(json);
}

Engine::Json::Tree JsonDotNetModule::ToJObject(std::string_view json) const {
    return ParseOrThrow(json);
}

std::string JsonUtilityModule::WriteTree(const Engine::Json::Tree& tree) const {
    return tree.dump();
}

std::optional<Engine::Json::Tree> JsonUtilityModule::ReadTree(std::string_view json) const {
    if (json.empty()) return std::nullopt;
    return ParseOrThrow(json);
}

}  // namespace Tavo
