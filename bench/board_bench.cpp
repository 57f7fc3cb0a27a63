// Cost of the board's per-step work during a cascade: one match search from a
// container on a full 7 by 10 board (one long chain of a single colour, the worst
// case for the visited lists, and a mixed board), and loading plus resolving a
// pooled container. Reports only; nothing here asserts.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/base_block_container.h"
#include "board/block_container_templates.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_helper.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/transform.h"

using namespace Tavo::Features::GamePlay;

namespace {

LevelItemData Quarter(JellyType colour, int x, int y) {
    LevelItemData d;
    d.itemType = ItemType::Jelly;
    d.jellyType = colour;
    d.occupiedCellPoints = {{x, y}};
    return d;
}

// Every node holds a container of four one-quarter jellies; `colours` picks from
// Color1 upward.
Grid* FullBoard(int colours) {
    Engine::Runtime::Reset();
    Engine::ObjectPool::Clear();
    Engine::Random::InitState(7u);
    Grid* grid = Engine::GameObject::Create("Grid")->AddComponent<Grid>();
    grid->InitNodes(7, 10, {1, 1}, {0, 0});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 7; ++x) {
            LevelItemContainer content;
            for (int qx = 0; qx < 2; ++qx)
                for (int qy = 0; qy < 2; ++qy)
                    content.levelItemDataCollection.push_back(Quarter(
                        static_cast<JellyType>(1 + Engine::Random::Range(0, colours)), qx, qy));
            auto* object = Engine::ObjectPool::Spawn(NormalBlockContainerTemplate());
            auto* c = object->GetComponent<BaseBlockContainer>();
            c->LoadData(content);
            c->Resolve();
            GridNode* node = grid->GetGridNode(x, y);
            node->g = object;
            object->transform()->SetPosition(node->Get3DPosition());
        }
    return grid;
}

void SearchFrom(benchmark::State& state, int colours) {
    Grid* grid = FullBoard(colours);
    BaseBlockContainer* start = grid->GetGridNode(3, 0)->GetBlockContainer();
    size_t found = 0;
    for (auto _ : state) {
        MatchedBlocks matched;
        LevelHelper::SearchAllMatchedBlocks(start->GetAllSlots(), matched, nullptr);
        for (const auto& [colour, list] : matched)
            found += list.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["blocks"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Runtime::Reset();
}

void BM_MatchSearchOneColourBoard(benchmark::State& state) {
    SearchFrom(state, 1);
}
void BM_MatchSearchFiveColourBoard(benchmark::State& state) {
    SearchFrom(state, 5);
}

void BM_LoadAndResolveContainer(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::ObjectPool::Clear();
    auto* c = Engine::ObjectPool::Spawn(NormalBlockContainerTemplate())
                  ->GetComponent<BaseBlockContainer>();
    LevelItemContainer content;
    content.levelItemDataCollection = {Quarter(JellyType::Color1, 0, 0),
                                       Quarter(JellyType::Color2, 1, 1)};
    for (auto _ : state) {
        c->LoadData(content);
        c->Resolve();
        c->ForceAllBlockUpdateScale();
        benchmark::DoNotOptimize(c->blocks.data());
    }
    Engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_MatchSearchOneColourBoard);
BENCHMARK(BM_MatchSearchFiveColourBoard);
BENCHMARK(BM_LoadAndResolveContainer);
