/*
 * Turns event parameters held as std::any into a JSON object, and a single value into log text by
 * sending it through that same conversion.
 */
#include "services/analytic_params.h"

#include <cstdint>

namespace Tavo {

Engine::Json::Tree AnalyticParamsToJson(const AnalyticParams& params) {
    Engine::Json::Tree out = Engine::Json::Tree::object();
    for (const auto& [name, v] : params) {
        Engine::Json::Tree& slot = out[name];
        // The pointer form of any_cast yields null on a mismatch instead of throwing, and the held
        // type must match exactly: an unsigned int becomes null.
        if (auto* i = std::any_cast<int>(&v))
            slot = *i;
        else if (auto* l = std::any_cast<std::int64_t>(&v))
            slot = *l;
        else if (auto* f = std::any_cast<float>(&v))
            slot = Engine::Json::FloatToTree(*f);
        else if (auto* d = std::any_cast<double>(&v))
            slot = *d;
        else if (auto* s = std::any_cast<std::string>(&v))
            slot = *s;
        else if (auto* c = std::any_cast<const char*>(&v))
            slot = std::string(*c ? *c : "");
        else if (auto* b = std::any_cast<bool>(&v))
            slot = *b;
        else
            slot = nullptr;
    }
    return out;
}

std::string AnalyticValueText(const std::any& v) {
    Engine::Json::Tree t = AnalyticParamsToJson(AnalyticParams{{"v", v}})["v"];
    // Strings bypass dump(), which would put quotes around them.
    return t.is_string() ? t.get<std::string>() : t.dump();
}

}  // namespace Tavo
