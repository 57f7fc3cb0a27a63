#include "flow/storage/json_service.h"

namespace Tavo {

std::string JsonDotNetModule::WriteTree(const Engine::Json::Tree& tree) const {
    return tree.dump();
}

std::optional<Engine::Json::Tree> JsonDotNetModule::ReadTree(std::string_view json) const {
    if (json.empty()) return std::nullopt;
    return ToJObject(json);
}

Engine::Json::Tree JsonDotNetModule::ToJObject(std::string_view json) const {
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(json, &report);
    if (!tree) {
        std::string why = report.Empty() ? "malformed JSON" : report.Issues().front().message;
        throw JsonParseError("Cannot parse JSON text: " + why);
    }
    return std::move(*tree);
}

}  // namespace Tavo
