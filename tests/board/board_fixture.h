#pragma once
// A bare board for the board tests: a Grid in a fresh runtime, containers made
// from the real templates and placed on nodes, content builders, and a recorder of
// gameplay events. Frames are stepped with the headless fixed frame time.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/block_container_templates.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "framework/event_dispatcher.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "level_data/level_item.h"

namespace BoardTest {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::EventDispatcher;

// One block of a content: kind, colour and the quarters it covers.
inline LevelItemData Jelly(JellyType colour, std::vector<Engine::Vector2Int> quarters) {
    LevelItemData d;
    d.itemType = ItemType::Jelly;
    d.jellyType = colour;
    d.occupiedCellPoints = std::move(quarters);
    return d;
}
inline LevelItemData Candy(std::vector<Engine::Vector2Int> quarters) {
    LevelItemData d;
    d.itemType = ItemType::Candy;
    d.occupiedCellPoints = std::move(quarters);
    return d;
}
inline LevelItemContainer Content(std::vector<LevelItemData> items, int frozenLevel = 0,
                                  int woodenLevel = 0) {
    LevelItemContainer c;
    c.frozenLevel = frozenLevel;
    c.woodenLevel = woodenLevel;
    c.levelItemDataCollection = std::move(items);
    return c;
}

inline constexpr JellyType Red = JellyType::Color1;
inline constexpr JellyType Blue = JellyType::Color2;
inline constexpr JellyType Green = JellyType::Color3;
inline constexpr JellyType Rainbow = JellyType::Rainbow;

// The names of the gameplay events seen, in order, with their payloads.
class EventLog {
public:
    void Listen(std::string_view name) {
        std::string key(name);
        EventDispatcher::RegisterListener(name, Tavo::Delegate<void(const std::any&)>::FromCallable(
                                                    [this, key](const std::any& payload) {
                                                        names.push_back(key);
                                                        payloads.push_back(payload);
                                                    }));
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& s : names)
            n += s == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
    std::vector<std::any> payloads;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        EventDispatcher::Clear();
        Engine::ObjectPool::Clear();
        Tavo::Pool::ClearAll();
        boardObject = Engine::GameObject::Create("Grid");
        grid = boardObject->AddComponent<Grid>();
    }
    void TearDown() override {
        EventDispatcher::Clear();
        Engine::ObjectPool::Clear();
        Engine::Runtime::Reset();
    }

    void MakeBoard(int width, int height) { grid->InitNodes(width, height, {1, 1}, {0, 0}); }

    // A container loaded, resolved and scaled as the level controller does it,
    // resting on node (x, y).
    BaseBlockContainer* Place(const LevelItemContainer& content, int x, int y) {
        BaseBlockContainer* c = Spawn(content);
        GridNode* node = grid->GetGridNode(x, y);
        node->g = c->gameObject();
        c->transform()->SetPosition(node->Get3DPosition());
        return c;
    }
    // A container loaded and resolved, not on the board.
    BaseBlockContainer* Spawn(const LevelItemContainer& content) {
        Engine::GameObject* object =
            Engine::ObjectPool::Spawn(BlockContainerTemplate(content.GetBlockContainerType()));
        auto* c = object->GetComponent<BaseBlockContainer>();
        c->LoadData(content);
        c->Resolve();
        c->ForceAllBlockUpdateScale();
        return c;
    }
    // A configuration whose dropped containers fall with these settings.
    static void SetFalling(float startSpeed, float acceleration) {
        auto config = std::make_shared<Tavo::GameConfig>();
        config->gameplayConfig = std::make_shared<GameplayConfig>();
        config->gameplayConfig->blockFallingStartSpeed = startSpeed;
        config->gameplayConfig->blockFallingAcceleration = acceleration;
        Tavo::Pool::Set(config);
    }
    GridNode* Node(int x, int y) const { return grid->GetGridNode(x, y); }
    // Enough frames for `seconds` of game time, and one more.
    static void RunSeconds(float seconds) {
        Engine::Runtime::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f) + 1);
    }

    Engine::GameObject* boardObject = nullptr;
    Grid* grid = nullptr;
};

// The quarters a block covers, as (x, y) pairs in its own order.
inline std::vector<std::pair<int, int>> Quarters(const BaseBlock* block) {
    std::vector<std::pair<int, int>> out;
    for (const BlockSlot* s : block->GetOccupiedSlots())
        out.emplace_back(s->x, s->y);
    return out;
}

}  // namespace BoardTest
