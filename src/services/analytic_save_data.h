#pragma once
// AnalyticSaveData: which once-only events each SDK has already received, persisted
// by the hub under "AnalyticEventData" in the encrypted store.

#include <string>
#include <vector>

#include "engine/json_record.h"

namespace Tavo {

enum class AnalyticDataParamType : int { Adjust = 1, Firebase = 2 };

struct AnalyticDataParam {
    std::string eventName;
    std::vector<AnalyticDataParamType> listType;
    static void DescribeJson(Engine::Json::Shape<AnalyticDataParam>& s) {
        s.Field("eventName", &AnalyticDataParam::eventName)
            .Field("listType", &AnalyticDataParam::listType);
    }
};

struct AnalyticSaveData {
    std::vector<AnalyticDataParam> listParam;
    static void DescribeJson(Engine::Json::Shape<AnalyticSaveData>& s) {
        s.Field("listParam", &AnalyticSaveData::listParam);
    }
};

}  // namespace Tavo
