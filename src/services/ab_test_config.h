#pragma once
// ABTestConfig: one A/B test (configuration asset). Its key name is "AB_" + the
// test date (yyyymmdd); its variants are event names KeyName + "_v" + number, each
// with a weight.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace Tavo {

class ABTestConfig {
public:
    static constexpr std::string_view RESULT_PREFIX = "ResultAb";
    static constexpr std::string_view UPDATE_PREFIX = "UpdateAb";

    std::string KeyName;
    bool IsActive = false;
    bool IsOnlyNewInstall = false;
    bool IsOverride = false;
    std::vector<std::string> ListEventsAB;
    std::vector<int> ListRandomRatio;
    int DefaultValue = 0;
    bool IsForceValue = false;
    int ForceValue = 0;
    std::string platform;
    std::string customResultAction;
    std::string customUpdateAction;
    bool isSemiOverride = false;
    float percentOverride = 0.0f;

    // The integer after the last "_" of the key name (0 when it is not one).
    int Date() const;
    // The integer after the last "v" of a variant's event name (0 when none).
    int GetVersion(int index) const;
    bool IsPlatform(const std::string& platformName) const;
    std::optional<std::string> GetLastAbName() const;

    static void DescribeJson(Engine::Json::Shape<ABTestConfig>& s);
};

}  // namespace Tavo
