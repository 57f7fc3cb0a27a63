/*
 * Builds ordered JSON values, which keep their keys in the order written here, from level
 * documents, live containers and bus payloads. The name and vector helpers in the unnamed
 * namespace feed the container and objective views, and those feed the level definition, the
 * dispatcher payloads and the final board. Document content and live containers go through two
 * separate functions that give the same keys, so a start container and a board node read alike; a
 * change to one belongs in the other too. The functions keep no state between calls, and absent
 * objects turn into JSON null or are left out.
 */
#include "board_json.h"

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/block_slot.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/level_controller.h"
#include "engine/transform.h"
#include "headless/headless_level.h"

namespace WobbleScenario {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::ItemTypeName;
using Tavo::Features::Common::JellyTypeName;

namespace {

// A kind without a case of its own comes out as "None", so a newly added container kind prints
// that way until it gets a case here.
const char* KindName(BlockContainerType kind) {
    switch (kind) {
        case BlockContainerType::Normal:
            return "Normal";
        case BlockContainerType::Frozen:
            return "Frozen";
        case BlockContainerType::Wooden:
            return "Wooden";
        default:
            return "None";
    }
}

const char* StateName(BaseLevelController::State state) {
    using S = BaseLevelController::State;
    switch (state) {
        case S::Beginning:
            return "Beginning";
        case S::Idling:
            return "Idling";
        case S::Controlling:
            return "Controlling";
        case S::Merging:
            return "Merging";
        case S::LevelLose:
            return "LevelLose";
        case S::LevelWin:
            return "LevelWin";
        case S::Tutorial:
            return "Tutorial";
    }
    // Reached by a value that matches no case. The switch has no default, which lets a compiler
    // warn when a new state is added without a name.
    return "Unknown";
}

// A two-way choice: whatever is not OutOfMoves prints as "OutOfSpace", so a third lose type would
// need a branch of its own.
const char* LoseName(Tavo::Features::Common::LoseType type) {
    return type == Tavo::Features::Common::LoseType::OutOfMoves ? "OutOfMoves" : "OutOfSpace";
}

const char* HelperName(Tavo::Features::Common::HelperType type) {
    using H = Tavo::Features::Common::HelperType;
    switch (type) {
        case H::RainbowBlock:
            return "RainbowBlock";
        case H::Shuffle:
            return "Shuffle";
        case H::AddMoves:
            return "AddMoves";
        case H::RemoveLines:
            return "RemoveLines";
    }
    return "Unknown";
}

Json Vec(Engine::Vector2 v) {
    return Json::array({v.x, v.y});
}
Json Vec(Engine::Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// A missing node becomes JSON null, which a reader can tell apart from the node at [0, 0].
Json NodeJson(const GridNode* node) {
    if (!node) return nullptr;
    return Json::array({node->x, node->y});
}

// Generic view of one std::any value the buses carry.
Json AnyJson(const std::any& value) {
    // The pointer form of any_cast yields null on a mismatch instead of throwing, and it matches
    // the exact type, so an int does not pass the long long test and the order of the tests is
    // free. A type without a test falls through to the last line.
    if (!value.has_value()) return nullptr;
    if (const auto* v = std::any_cast<int>(&value)) return *v;
    if (const auto* v = std::any_cast<long long>(&value)) return *v;
    if (const auto* v = std::any_cast<long>(&value)) return *v;
    // JSON numbers are held as double, so a float prints with its widened digits: 0.1f comes out
    // as 0.10000000149011612.
    if (const auto* v = std::any_cast<float>(&value)) return *v;
    if (const auto* v = std::any_cast<bool>(&value)) return *v;
    // Matches std::string alone; a payload that holds a const char* goes on to the fallback.
    if (const auto* v = std::any_cast<std::string>(&value)) return *v;
    if (const auto* v = std::any_cast<Tavo::Features::Common::LoseType>(&value))
        return LoseName(*v);
    if (const auto* v = std::any_cast<Tavo::Features::Common::LevelType>(&value))
        return static_cast<int>(*v);
    // The name comes from runtime type information, so its text can differ between compilers.
    return Json{{"type", value.type().name()}};
}

}  // namespace

Json ContentJson(const LevelItemContainer& content) {
    Json blocks = Json::array();
    for (const LevelItemData& item : content.levelItemDataCollection) {
        Json slots = Json::array();
        for (const auto& p : item.occupiedCellPoints)
            slots.push_back(Json::array({p.x, p.y}));
        blocks.push_back({{"kind", ItemTypeName(item.itemType)},
                          {"colour", JellyTypeName(item.jellyType)},
                          {"slots", slots}});
    }
    BlockContainerType kind = content.GetBlockContainerType();
    // The document has one level field per kind and the kind picks which one counts: a Frozen
    // container with frozenLevel 2 gives 2, whatever its woodenLevel holds, and a Normal one gives
    // 0.
    int level = kind == BlockContainerType::Wooden   ? content.woodenLevel
                : kind == BlockContainerType::Frozen ? content.frozenLevel
                                                     : 0;
    return {{"kind", KindName(kind)}, {"level", level}, {"blocks", blocks}};
}

Json ContainerJson(const BaseBlockContainer& container) {
    Json blocks = Json::array();
    // Requires non-null blocks and slots, since both are dereferenced without a test.
    for (const BaseBlock* block : container.GetAllBlocks()) {
        Json slots = Json::array();
        for (const BlockSlot* s : block->GetOccupiedSlots())
            slots.push_back(Json::array({s->x, s->y}));
        Json b = {{"kind", ItemTypeName(block->GetItemType())}};
        // A block that is no JellyBlock gets the name of the Default type, so "colour" is present
        // in each block and stays ahead of "slots".
        if (const auto* jelly = dynamic_cast<const JellyBlock*>(block))
            b["colour"] = JellyTypeName(jelly->type);
        else
            b["colour"] = JellyTypeName(Tavo::Features::Common::JellyType::Default);
        b["slots"] = slots;
        blocks.push_back(b);
    }
    return {{"kind", KindName(container.GetBlockContainerType())},
            {"level", container.GetLevel()},
            {"blocks", blocks}};
}

Json ObjectivesJson(const std::vector<LevelObjective>& objectives) {
    Json list = Json::array();
    for (const LevelObjective& o : objectives)
        list.push_back({{"itemType", ItemTypeName(o.itemType)},
                        {"jellyType", JellyTypeName(o.jellyType)},
                        {"amount", o.amount}});
    return list;
}

Json DefinitionJson(const NormalLevelData& level, int levelNumber) {
    Json items = Json::array();
    // Pairs in a list, not keys of an object, so the weights keep the order in which the level
    // gives them.
    for (const auto& [type, weight] : level.GetItemTypeProbabilities())
        items.push_back(Json::array({ItemTypeName(type), weight}));
    Json colours = Json::array();
    for (const auto& [type, weight] : level.GetJellyTypeProbabilities())
        colours.push_back(Json::array({JellyTypeName(type), weight}));
    Json start = Json::array();
    Engine::Vector2Int size = level.GetGridSize();
    // Row by row with x running fastest: a 2 x 2 grid is visited as (0,0), (1,0), (0,1), (1,1).
    // Cells without a container are left out, so a reader must go by x and y and not by position
    // in the list.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (const LevelItemContainer* c = level.GetLevelItemContainerAt(x, y)) {
                Json entry = {{"x", x}, {"y", y}};
                // Merges kind, level and blocks in behind x and y, which keeps the entry one flat
                // object.
                entry.update(ContentJson(*c));
                start.push_back(entry);
            }
    Json predefined = Json::array();
    for (const LevelItemContainer& c : level.GetPredefinedSpawnItemContainerDataCollection())
        predefined.push_back(ContentJson(c));
    return {{"type", "level"},
            {"levelNumber", levelNumber},
            {"levelId", level.GetLevelID()},
            {"grid", {{"x", size.x}, {"y", size.y}}},
            {"moves", level.GetMoveCount()},
            {"objectives", ObjectivesJson(level.GetLevelObjectives())},
            {"itemTypeProbabilities", items},
            {"jellyTypeProbabilities", colours},
            {"startContainers", start},
            {"predefinedSpawns", predefined}};
}

Json DispatcherPayloadJson(const std::any& data) {
    if (!data.has_value()) return nullptr;
    if (const auto* r = std::any_cast<BlockContainerLanded>(&data)) {
        Json j = {{"gridNode", NodeJson(r->gridNode)}};
        // Both arms of the conditional need one type, hence the explicit Json around the null.
        j["blockContainer"] = r->blockContainer ? ContainerJson(*r->blockContainer) : Json(nullptr);
        return j;
    }
    if (const auto* r = std::any_cast<UpdateGamePlayArea>(&data))
        return {{"size", Vec(r->size)}, {"center", Vec(r->center)}};
    if (const auto* r = std::any_cast<UpdateNewLevelObjectives>(&data))
        return {{"levelObjectives", ObjectivesJson(r->levelObjectives)}, {"moves", r->moves}};
    if (const auto* r = std::any_cast<MergedJellyBlocks>(&data))
        return {{"jellyType", JellyTypeName(r->jellyType)}, {"amount", r->amount}};
    if (const auto* r = std::any_cast<ResolvedCandyBlock>(&data))
        return {{"position", Vec(r->position)}};
    if (const auto* r = std::any_cast<UsingHelperByUser>(&data))
        return {{"helperType", HelperName(r->helperType)}};
    // The payload is itself a pointer, so `r` points at a pointer: one star gives the container,
    // which may be null, and the second reaches its value. A pointer to a derived type would not
    // match.
    if (const auto* r = std::any_cast<BaseBlockContainer*>(&data))
        return *r ? ContainerJson(**r) : Json(nullptr);
    return AnyJson(data);
}

Json ControllerPayloadJson(std::string_view, const Tavo::EventParam& param) {
    Json j = Json::object();
    // Pointers avoid copying the std::any values, and index i ties a field to its name, so both
    // arrays must keep the same order.
    const std::any* fields[] = {&param.p0, &param.p1, &param.p2, &param.p3, &param.p4};
    const char* names[] = {"p0", "p1", "p2", "p3", "p4"};
    for (int i = 0; i < 5; ++i)
        if (fields[i]->has_value()) j[names[i]] = AnyJson(*fields[i]);
    return j;
}

// An empty argument stays in the list as null, which keeps positions intact, whereas the
// controller view drops empty fields because its keys already name them.
Json ObserverPayloadJson(const std::vector<std::any>& args) {
    Json list = Json::array();
    for (const std::any& a : args)
        list.push_back(AnyJson(a));
    return list;
}

Json FinalBoardJson(const HeadlessLevel& level) {
    const NormalLevelController& controller = level.Controller();
    Json nodes = Json::array();
    for (GridNode* node : level.Board().GetAllHoldingGridNodes()) {
        Json entry = {{"x", node->x}, {"y", node->y}};
        // A node that has no container prints x and y alone.
        if (const BaseBlockContainer* c = node->GetBlockContainer())
            entry.update(ContainerJson(*c));
        nodes.push_back(entry);
    }
    Json j = {{"type", "board"}, {"nodes", nodes}};
    j["held"] = controller.GetCurrentBlockContainer()
                    ? ContainerJson(*controller.GetCurrentBlockContainer())
                    : Json(nullptr);
    j["movesLeft"] = controller.MoveNumber();
    // Read through the same getter as the definition line, but after play, so the amounts are
    // those the level data holds by then.
    j["objectivesLeft"] = controller.GetLevelData()
                              ? ObjectivesJson(controller.GetLevelData()->GetLevelObjectives())
                              : Json::array();
    j["state"] = StateName(controller.GetState());
    j["won"] = level.IsWon();
    // The loss is dereferenced only after the test, and a run without one prints null.
    j["loss"] = level.FirstLoss() ? Json(LoseName(*level.FirstLoss())) : Json(nullptr);
    j["frames"] = level.FrameCount();
    return j;
}

}  // namespace WobbleScenario
