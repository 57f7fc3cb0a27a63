/*
 * Builds a reproducible demo board in the active scene and hands back its camera and grid.
 * BuildBoardShowcase sets up looks, camera and grid, then walks the cells; Content describes what
 * a cell holds and Spawn turns that description into a live container. One random generator,
 * seeded from the options, is passed through the whole build, so the same options draw the same
 * sequence. Adding, dropping or reordering a draw therefore changes the contents that come after
 * it.
 */
#include "devtools/board_showcase.h"

#include <random>

#include "board/base_block_container.h"
#include "board/camera_controller.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/looks/board_looks.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::DevTools {

using namespace Tavo::Features::GamePlay;
using Engine::Vector2Int;

namespace {
LevelItemData Item(ItemType type, JellyType colour, std::vector<Vector2Int> cells) {
    LevelItemData d;
    d.itemType = type;
    d.jellyType = colour;
    d.occupiedCellPoints = std::move(cells);
    return d;
}

// One container's content; `n` walks through the kinds so every look appears.
LevelItemContainer Content(int n, std::mt19937& rng) {
    // Yields 1 to kJellyColorCount and never 0. It uses the raw generator output with a remainder,
    // not a library distribution, so the colours do not differ between standard libraries.
    auto colour = [&] {
        return static_cast<JellyType>(1 + rng() % Tavo::Features::Common::kJellyColorCount);
    };
    LevelItemContainer c;
    // The remainder picks the kind, with 8 falling to the default branch: n = 13 gives 4, the
    // candy. Callers must pass n of 0 or more, since a negative remainder would also land in the
    // default branch.
    switch (n % 9) {
        case 0:  // four quarters
            for (Vector2Int p :
                 {Vector2Int{0, 0}, Vector2Int{1, 0}, Vector2Int{0, 1}, Vector2Int{1, 1}})
                c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {p}));
            break;
        case 1:  // two horizontal pairs
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 0}, {1, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 1}, {1, 1}}));
            break;
        case 2:  // two vertical pairs
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 0}, {0, 1}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{1, 0}, {1, 1}}));
            break;
        // Only the origin cell is listed although this jelly is the container's sole item.
        case 3:  // one big jelly
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 0}}));
            break;
        case 4:  // candy with jellies
            c.levelItemDataCollection.push_back(
                Item(ItemType::Candy, JellyType::Default, {{0, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{1, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 1}, {1, 1}}));
            break;
        // The ice level, 1 to 3, is drawn before the colours. Three of the four cells get a jelly;
        // (1, 1) is left unlisted.
        case 5:  // frozen
            c.frozenLevel = 1 + static_cast<int>(rng() % 3);
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 0}, {1, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 1}}));
            break;
        // A box carries only its level, 1 to 3, and no items, so no colour is drawn here.
        case 6:  // wooden box
            c.woodenLevel = 1 + static_cast<int>(rng() % 3);
            break;
        case 7:  // rainbow with a colour
            c.levelItemDataCollection.push_back(
                Item(ItemType::Jelly, JellyType::Rainbow, {{0, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{1, 0}, {1, 1}}));
            break;
        default:  // three blocks
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{1, 0}}));
            c.levelItemDataCollection.push_back(Item(ItemType::Jelly, colour(), {{0, 1}, {1, 1}}));
            break;
    }
    return c;
}

// The content decides the prefab, so it has to be complete before this call. The prefab must carry
// a BaseBlockContainer, because the component is used without a check. Data is loaded before
// Resolve, and the scale update comes last, once the blocks reflect that data.
BaseBlockContainer* Spawn(const Tavo::GameConfig& cfg, const LevelItemContainer& content,
                          Engine::Transform* parent) {
    const Engine::Prefab* prefab =
        cfg.gameplayConfig->GetPrefabBlockContainer(content.GetBlockContainerType());
    Engine::GameObject* object = Engine::ObjectPool::Spawn(*prefab, parent);
    auto* container = object->GetComponent<BaseBlockContainer>();
    container->LoadData(content);
    container->Resolve();
    container->ForceAllBlockUpdateScale();
    return container;
}
}  // namespace

Showcase BuildBoardShowcase(const ShowcaseOptions& o) {
    Tavo::GameConfig* cfg = Tavo::Pool::Get<Tavo::GameConfig>();
    // Done before the first Spawn, which takes its prefabs from this same configuration.
    RegisterBoardLooks(*cfg);
    Showcase out;
    Engine::GameObject* camObj = Engine::GameObject::Create("GameplayCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    out.camera = camObj->AddComponent<Engine::Camera>();
    auto* framing = camObj->AddComponent<CameraController>();
    framing->mainGameplayCamera = out.camera;

    Engine::GameObject* gridObj = Engine::GameObject::Create("Grid");
    out.grid = gridObj->AddComponent<Grid>();
    out.grid->Init(o.width, o.height, {1, 1}, {0, 0});
    // Row indices start at 0, so a height of 11 hides row 10. The fill loop below stops short of
    // that row for the same reason.
    out.grid->HideRow(o.height - 1);
    // With height 11 the grid object lies at z 13, which is 23 units from the camera at z -10 and
    // behind the held container at z 0.
    gridObj->transform()->SetPosition({0, 0, static_cast<float>(o.height + 2)});
    framing->Frame(out.grid->GetSize(), out.grid->GetCenter());

    Engine::GameObject* holder = Engine::GameObject::Create("LevelObjects");
    std::mt19937 rng(o.seed);
    int n = 0;
    // With the defaults this is min(9, 10) = 9, so rows 0 to 8 are filled and row 9 stays visible
    // but empty. A larger filledRows is cut off below the hidden row.
    for (int y = 0; y < std::min(o.filledRows, o.height - 1); ++y)
        for (int x = 0; x < o.width; ++x) {
            // Skips about one cell in eleven. A gap uses one draw and leaves n alone, so the walk
            // through the kinds is not shortened by it.
            if (rng() % 11 == 0) continue;  // a few gaps
            GridNode* node = out.grid->GetGridNode(x, y);
            // The 0 to 2 added to n breaks up the regular cycle: n = 4 with a draw of 2 gives kind
            // 6, a wooden box. That draw happens before Content starts drawing its own values.
            BaseBlockContainer* c =
                Spawn(*cfg, Content(n++ + static_cast<int>(rng() % 3), rng), holder->transform());
            node->g = c->gameObject();
            c->transform()->SetPosition(node->Get3DPosition());
        }
    // A negative column means no highlight.
    if (o.highlightColumn >= 0) out.grid->HighlightCollum(o.highlightColumn);
    if (o.heldContainer) {
        Engine::Vector2 centre = out.grid->GetCenter();
        // Kind 0 gives four single jellies whatever the seed; only their colours vary. This
        // container is placed by position alone and is not tied to a grid node.
        BaseBlockContainer* held = Spawn(*cfg, Content(0, rng), holder->transform());
        // The column index is used directly as x, with -1 falling back to 0. The y is half the
        // height above the grid's centre, 5.5 units for height 11.
        held->transform()->SetPosition(
            {static_cast<float>(std::max(0, o.highlightColumn)), centre.y + o.height / 2.0f, 0.0f});
    }
    return out;
}

}  // namespace Tavo::DevTools
