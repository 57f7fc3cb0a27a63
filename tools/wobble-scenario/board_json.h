#pragma once
// JSON views of play state for the scenario runner: containers, the level
// definition, event payloads, the final board.

#include <any>
#include <nlohmann/json.hpp>
#include <string_view>

#include "framework/event_param.h"
#include "level_data/level_data.h"

namespace Tavo::Features::GamePlay {
class BaseBlockContainer;
class HeadlessLevel;
}  // namespace Tavo::Features::GamePlay

namespace WobbleScenario {

using Json = nlohmann::ordered_json;

Json ContentJson(const Tavo::Features::GamePlay::LevelItemContainer& content);
Json ContainerJson(const Tavo::Features::GamePlay::BaseBlockContainer& container);
Json ObjectivesJson(const std::vector<Tavo::Features::GamePlay::LevelObjective>& objectives);
Json DefinitionJson(const Tavo::Features::GamePlay::NormalLevelData& level, int levelNumber);
// The payload of a dispatcher event, by its record type.
Json DispatcherPayloadJson(const std::any& data);
Json ControllerPayloadJson(std::string_view name, const Tavo::EventParam& param);
Json ObserverPayloadJson(const std::vector<std::any>& args);
Json FinalBoardJson(const Tavo::Features::GamePlay::HeadlessLevel& level);

}  // namespace WobbleScenario
