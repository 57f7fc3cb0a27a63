#pragma once
// AnalyticsSdk: stand-in for the analytics SDK (events with typed parameters, user
// properties, a dependency check at start-up). What it would send goes to
// analytics/analytics.jsonl.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Sdk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

class AnalyticsSdk {
public:
    // The standard parameter names of a value and its currency.
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterCurrency = "currency";

    // Checks and fixes the SDK's dependencies; answers later with whether they are
    // available (and a status text).
    static void CheckAndFixDependencies(
        std::function<void(bool available, std::string status)> done);
    static std::string AppId();
    static void LogEvent(const std::string& name,
                         const std::vector<AnalyticsParameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
};

}  // namespace Sdk
