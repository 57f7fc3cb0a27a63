#pragma once
// AnalyticParams: the parameters of an analytics event, name -> value, in insertion
// order. Values are int, long (int64), float, double, string (also const char*) or
// bool; sinks decide what to do with any other type.

#include <any>
#include <string>

#include "engine/json_record.h"
#include "engine/ordered_map.h"

namespace Tavo {

using AnalyticParams = Engine::OrderedMap<std::string, std::any>;

// The parameters as JSON for the SDK stand-ins; values of other types become null.
Engine::Json::Tree AnalyticParamsToJson(const AnalyticParams& params);
// The text of a value as the log shows it ("12", "0.5", "next_level", "true").
std::string AnalyticValueText(const std::any& value);

}  // namespace Tavo
