// The jelly looks on real containers: materials by colour and the fallback, face
// and leaf scales per block shape, one distinct face per colour, and one
// off-screen picture per look with the expected colour at its board node.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "board/base_block_container.h"
#include "board/camera_controller.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/group_block.h"
#include "board/group_leaf.h"
#include "board/jelly_block.h"
#include "board/looks/board_looks.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/object_pool.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

using namespace Engine;
using namespace Tavo::Features::GamePlay;
using Tavo::MaterialConfig;

namespace {
// Builds one jelly covering the given quarters of a container, with x and y each 0 or 1. Several
// cells make one larger block, not several blocks.
LevelItemData Jelly(JellyType colour, std::vector<Vector2Int> cells) {
    LevelItemData d;
    d.itemType = ItemType::Jelly;
    d.jellyType = colour;
    d.occupiedCellPoints = std::move(cells);
    return d;
}

// Gives each test a fresh runtime, an empty object pool and its own config with the board looks
// registered, so the tests can spawn real containers from prefabs.
class BoardLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        ObjectPool::Clear();
        m_config = std::make_shared<Tavo::GameConfig>();
        RegisterBoardLooks(*m_config);
        // The pool is handed a raw pointer while m_config keeps ownership, so the config has to
        // stay alive for as long as anything looks it up there.
        Tavo::Pool::Set<Tavo::GameConfig>(m_config.get());
    }
    // The spawned objects go first: m_config is a member and is destroyed only after TearDown, so
    // the config still exists while they are cleared.
    void TearDown() override {
        ObjectPool::Clear();
        Runtime::Reset();
    }
    // Picks the prefab by the content's container type, then loads, resolves and scales the
    // blocks. Scales are forced at once, so a test can read them without running a frame. The
    // caller may hand the container back with ObjectPool::Recycle; otherwise TearDown clears it.
    BaseBlockContainer* Spawn(const LevelItemContainer& content) {
        const Prefab* prefab =
            m_config->gameplayConfig->GetPrefabBlockContainer(content.GetBlockContainerType());
        auto* c = ObjectPool::Spawn(*prefab)->GetComponent<BaseBlockContainer>();
        c->LoadData(content);
        c->Resolve();
        c->ForceAllBlockUpdateScale();
        return c;
    }
    std::shared_ptr<Tavo::GameConfig> m_config;
};
}  // namespace

TEST_F(BoardLooksTest, MaterialsFollowTheColourAndFallBackWhenMissing) {
    auto materials = MaterialConfig::CreateDefault();
    // The list is indexed by the colour's own number, so it has an entry 0 besides those for
    // Color1 to Color20. Rainbow has a field of its own.
    ASSERT_EQ(materials->cubeMaterials.size(), 21u);
    EXPECT_EQ(materials->GetMaterialByType(JellyType::Color7), materials->cubeMaterials[7]);
    EXPECT_EQ(materials->GetMaterialByType(JellyType::Rainbow), materials->rainbowMaterial);
    // Twenty colours that differ from each other.
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 1; i <= 20; ++i) {
        // Channels are cut to whole steps of 0 to 255 (0.5 becomes 127), so colours less than a
        // step apart can count as equal and fail the size check.
        Color c = materials->cubeMaterials[i]->color();
        seen.insert({static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                     static_cast<int>(c.b * 255)});
    }
    EXPECT_EQ(seen.size(), 20u);

    std::vector<std::string> logged;
    int id = Debug::AddListener([&](LogType, const std::string& m) { logged.push_back(m); });
    // Leaves indices 0 to 4, which puts Color12 past the end of the list and forces the fallback.
    materials->cubeMaterials.resize(5);
    MaterialPtr fallback = materials->GetMaterialByType(JellyType::Color12);
    // The listener writes to a local vector. It is removed before the first ASSERT, which could
    // return early and leave it registered with a dangling reference.
    Debug::RemoveListener(id);
    ASSERT_NE(fallback, nullptr);  // still draws
    // The fallback has to be one of the five remaining materials; which one is left open.
    EXPECT_NE(std::find(materials->cubeMaterials.begin(), materials->cubeMaterials.end(), fallback),
              materials->cubeMaterials.end());
    // One lookup must log exactly one line; the ASSERT also guards the index below.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "color type: " + Tavo::Features::Common::JellyTypeName(JellyType::Color12) +
                  " missing material");
}

// Checks the scale table for the four block shapes. Each case spawns a full container with the
// tested block in Color3 and fills the free quarters with Color4: three fillers for 1x1, two for a
// pair, none for 2x2.
TEST_F(BoardLooksTest, FaceAndLeafScaleFollowTheBlockShape) {
    struct Case {
        const char* shape;
        std::vector<Vector2Int> cells;
        Vector3 face;
        Vector3 leaf;
    };
    const Case cases[] = {
        {"1x1", {{0, 0}}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {"vertical pair", {{0, 0}, {0, 1}}, {0.6f, 0.3f, 0.3f}, {0.5f, 0.25f, 0.5f}},
        {"horizontal pair", {{0, 0}, {1, 0}}, {0.4f, 0.8f, 0.8f}, {0.5f, 1.0f, 1.0f}},
        {"2x2", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0.45f, 0.45f, 0.45f}, {0.5f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        LevelItemContainer content;
        content.levelItemDataCollection.push_back(Jelly(JellyType::Color3, c.cells));
        // Fill the rest with single quarters so the block keeps its shape.
        for (Vector2Int q :
             {Vector2Int{0, 0}, Vector2Int{1, 0}, Vector2Int{0, 1}, Vector2Int{1, 1}})
            if (std::find(c.cells.begin(), c.cells.end(), q) == c.cells.end())
                content.levelItemDataCollection.push_back(Jelly(JellyType::Color4, {q}));
        BaseBlockContainer* container = Spawn(content);
        // Starts from the last block, then the loop switches to the Color3 one. Going by type
        // keeps the check independent of the order in which the container stores its blocks.
        auto* jelly = dynamic_cast<JellyBlock*>(container->blocks.back());
        for (BaseBlock* b : container->blocks)
            if (auto* j = dynamic_cast<JellyBlock*>(b); j && j->type == JellyType::Color3)
                jelly = j;
        ASSERT_NE(jelly, nullptr) << c.shape;
        EXPECT_EQ(jelly->face->transform()->localScale(), c.face) << c.shape;
        EXPECT_EQ(jelly->groupLeaf->transform()->localScale(), c.leaf) << c.shape;
        // The face component reads the same table.
        auto* face = jelly->face->GetComponent<JellyFace>();
        ASSERT_NE(face, nullptr);
        // Height comes before width here; swapped, the vertical and horizontal pairs would get
        // each other's scale.
        face->SetFaceScale(jelly->GetHeight(), jelly->GetWidth());
        EXPECT_EQ(face->transform()->localScale(), c.face) << c.shape;
        ObjectPool::Recycle(container->gameObject());
    }
}

// Shows the values 1 to 21 one after another, each in a container that is recycled before the next
// spawn, so a reused jelly must also drop the look it had before.
TEST_F(BoardLooksTest, EveryColourShowsItsOwnFaceAndMaterial) {
    std::set<std::pair<int, int>> faces;
    for (int i = 1; i <= 21; ++i) {
        LevelItemContainer content;
        content.levelItemDataCollection.push_back(Jelly(static_cast<JellyType>(i), {{0, 0}}));
        BaseBlockContainer* container = Spawn(content);
        Runtime::Step();  // the look applies the colour in LateUpdate
        auto* jelly = dynamic_cast<JellyBlock*>(container->blocks[0]);
        auto* face = jelly->face->GetComponent<JellyFace>();
        FaceExpression* shown = face->shownExpression();
        ASSERT_NE(shown, nullptr) << i;
        // Counts the active expressions rather than just looking at the shown one, so a face left
        // on from an earlier colour makes the count 2 and fails.
        int active = 0;
        for (FaceExpression* e : face->faceExpressions)
            active += e->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1) << i;
        // Colours may share eyes or a mouth, but not both: the pair is what has to differ.
        faces.insert({shown->eyes, shown->mouth});
        auto* body = jelly->body->GetComponent<JellyBodyRenderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->sharedMaterial(),
                  m_config->materialConfig->GetMaterialByType(static_cast<JellyType>(i)));
        EXPECT_TRUE(jelly->IsPhysicActive()) << "wobble on while shown";
        ObjectPool::Recycle(container->gameObject());
    }
    EXPECT_EQ(faces.size(), 21u) << "colours must also differ by face";
}

// A container holds a sprout per colour on each of its jellies, and the pool keeps as
// many containers as the busiest board needed: a copy of each sprout mesh per jelly
// made that pool the largest part of the heap.
TEST_F(BoardLooksTest, SproutMeshesAreSharedAcrossJellies) {
    // Maps a sprout's index to the distinct mesh addresses found for it. Comparing addresses shows
    // sharing; two equal copies would count as two.
    std::map<int, std::set<const Mesh*>> meshesByColour;
    // All three containers stay spawned until the end. If each were recycled first, the pool could
    // hand out the same object again and its mesh would look shared.
    std::vector<BaseBlockContainer*> containers;
    for (int i = 0; i < 3; ++i) {
        LevelItemContainer content;
        content.levelItemDataCollection.push_back(
            Jelly(JellyType::Color2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
        containers.push_back(Spawn(content));
    }
    for (BaseBlockContainer* container : containers)
        container->gameObject()->ForEachInHierarchy([&](GameObject* o) {
            auto* leaf = o->GetComponent<GroupLeaf>();
            if (!leaf) return;
            // A copy of the list, so adding the rainbow sprout does not change the leaf itself. It
            // lands behind the colours, at index 21.
            auto looks = leaf->listColorLeaf;
            looks.push_back(leaf->rainbow);
            for (int i = 0; i < static_cast<int>(looks.size()); ++i) {
                auto* r = looks[i]->GetComponent<LeafLookRenderer>();
                // An ASSERT inside this lambda returns from the lambda alone: the walk goes on to
                // the next object, and the test still counts as failed.
                ASSERT_NE(r, nullptr);
                ASSERT_NE(r->mesh(), nullptr);
                EXPECT_FALSE(r->mesh()->empty()) << "sprout " << i;
                meshesByColour[i].insert(r->mesh().get());
            }
        });
    ASSERT_EQ(meshesByColour.size(), 22u) << "21 colour sprouts and the rainbow one";
    // Three jellies that share give one address per index; a copy for each jelly would give three.
    for (const auto& [colour, meshes] : meshesByColour)
        EXPECT_EQ(meshes.size(), 1u) << "sprout " << colour << " is copied per jelly";
    EXPECT_NE(*meshesByColour[1].begin(), *meshesByColour[2].begin())
        << "colours keep their own sprout shape";
}

// A sprout is a placed look: the same wherever it stands, so its key leaves out
// where it is, and turns and sizes closer than a drawn step share one; a turn out
// of the view's plane is drawn as any mesh, and is no placed look.
TEST_F(BoardLooksTest, ASproutsPlacedLookIsItsTurnAndSizeNotWhereItStands) {
    auto* leaf = GameObject::Create("leaf")->AddComponent<LeafLookRenderer>();
    // A plain rectangle is mesh enough, since the cases below vary just the position, the turn and
    // the size.
    leaf->SetMesh(MakeMesh([] {
        Mesh m;
        MeshBuilder::Rect(m, {}, {0.2f, 0.4f}, Color::FromRGBA32(90, 190, 70));
        return m;
    }()));
    // Places the leaf and returns its look key. A key of 0 means there is no placed look, so the
    // anchor is checked only for other values; it must then be the leaf's position.
    auto lookOf = [&](Vector3 at, Quaternion turn, Vector3 scale) {
        leaf->transform()->SetPosition(at);
        leaf->transform()->SetRotation(turn);
        leaf->transform()->SetLocalScale(scale);
        Vector3 anchor;
        const uint64_t look = leaf->PlacedLook(anchor);
        if (look) {
            EXPECT_EQ(anchor, at);
        }
        return look;
    };
    const Quaternion tilt = Quaternion::Euler(0, 0, 12.0f);
    const uint64_t base = lookOf({1, 2, 0}, tilt, Vector3::one());
    // Needed for the comparisons below: with a base of 0, two refused looks would pass as the same
    // look.
    ASSERT_NE(base, 0u);
    struct Case {
        const char* what;
        Vector3 at;
        Quaternion turn;
        Vector3 scale;
        bool same;
    };
    // Each row changes one thing against the base of 12 degrees and size 1. A turn of 12.1 degrees
    // or a size of 1.004 keeps the key; 13 degrees or a width of 1.1 gives another.
    const Case cases[] = {
        {"elsewhere", {-3.7f, 0.41f, 5}, tilt, Vector3::one(), true},
        {"a tenth of a degree further",
         {1, 2, 0},
         Quaternion::Euler(0, 0, 12.1f),
         Vector3::one(),
         true},
        {"a degree further", {1, 2, 0}, Quaternion::Euler(0, 0, 13.0f), Vector3::one(), false},
        {"a hair larger", {1, 2, 0}, tilt, {1.004f, 1.004f, 1}, true},
        {"larger", {1, 2, 0}, tilt, {1.1f, 1.0f, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookOf(c.at, c.turn, c.scale) == base, c.same) << c.what;
    // A 30 degree turn about x tips the mesh out of the view's plane, so the key must be 0.
    EXPECT_EQ(lookOf({1, 2, 0}, Quaternion::Euler(30, 0, 12), Vector3::one()), 0u)
        << "turned out of the view";
}

// The leaf of the shown colour swings when its container is jerked sideways, also
// after the jelly changes colour; leaves not shown stay as they are.
TEST_F(BoardLooksTest, TheShownLeafSwingsAfterAColourChange) {
    LevelItemContainer content;
    content.levelItemDataCollection.push_back(
        Jelly(JellyType::Color2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    BaseBlockContainer* container = Spawn(content);
    auto* jelly = dynamic_cast<JellyBlock*>(container->blocks.at(0));
    ASSERT_NE(jelly, nullptr);
    ASSERT_NE(jelly->groupLeaf, nullptr);
    // Reads how far a leaf is turned about z. The rainbow leaf is not in the colour list, so it is
    // fetched from its own field.
    auto swingOf = [&](JellyType colour) {
        GameObject* leaf = colour == JellyType::Rainbow
                               ? jelly->groupLeaf->rainbow
                               : jelly->groupLeaf->listColorLeaf[static_cast<int>(colour)];
        return leaf->transform()->localEulerAngles().z;
    };
    // Jerks the container sideways and lets the leaf lag behind.
    auto jerk = [&](float dx) {
        // Steps before the jerk let a colour that was just set take effect, since the look applies
        // it in LateUpdate; otherwise the move could still swing the old leaf.
        for (int i = 0; i < 3; ++i)
            Runtime::Step();
        Vector3 p = container->transform()->position();
        container->transform()->SetPosition(p + Vector3{dx, 0.0f, 0.0f});
        for (int i = 0; i < 3; ++i)
            Runtime::Step();
    };
    jerk(0.6f);
    const float first = swingOf(JellyType::Color2);
    EXPECT_NE(first, 0.0f) << "the shown leaf swings";

    // The same jelly changes colour twice while its container is jerked each time. The Color2 leaf
    // is hidden by then and must keep its angle exactly, so even a small write to it fails the
    // test.
    for (JellyType next : {JellyType::Color7, JellyType::Rainbow}) {
        jelly->SetType(next);
        jerk(-0.6f);
        EXPECT_NE(swingOf(next), 0.0f) << "the leaf shown after the change swings";
        EXPECT_EQ(swingOf(JellyType::Color2), first) << "a hidden leaf keeps still";
    }
}

// A body at rest repeats its steps and its followers then leave their outputs be;
// whatever else moved the face, the leaf or the top offset meanwhile must still be
// put back where the soft body wants them, to the bit.
TEST_F(BoardLooksTest, ARestingJellyPutsBackWhatOthersMovedOnItsNextStep) {
    LevelItemContainer content;
    content.levelItemDataCollection.push_back(Jelly(JellyType::Color3, {{0, 0}}));
    BaseBlockContainer* container = Spawn(content);
    auto* jelly = dynamic_cast<JellyBlock*>(container->blocks.at(0));
    ASSERT_NE(jelly, nullptr);
    ASSERT_NE(jelly->groupLeaf, nullptr);
    auto* soft = dynamic_cast<JellyBlockRenderer*>(jelly->jellyRenderer);
    ASSERT_NE(soft, nullptr);
    Transform* face = jelly->face->transform();
    Transform* leafGroup = jelly->groupLeaf->transform();
    Transform* leaf =
        jelly->groupLeaf->listColorLeaf.at(static_cast<int>(JellyType::Color3))->transform();
    // Fetches the active material on each call instead of keeping a pointer, because one of the
    // cases replaces that material.
    auto top = [&] {
        return soft->meshRenderer->activeMaterial()->GetVector(JellyBlockRenderer::kTopOffset);
    };
    // Until the point has stayed put for several frames (not every frame steps).
    auto settle = [&] {
        // Counts unchanged frames in a row and starts again from 0 on any movement. One still
        // frame proves little, as it may have had no physics step; ten in a row hold about eight.
        // Gives up after 5000 frames.
        int still = 0;
        for (int i = 0; i < 5000 && still < 10; ++i) {
            const Vector3 last = soft->virtualPosition();
            Runtime::Step();
            still = soft->virtualPosition() == last ? still + 1 : 0;
        }
        return still >= 10;
    };
    // One way of disturbing a resting jelly from outside; what names it in failure messages.
    struct Case {
        const char* what;
        std::function<void()> meddle;
    };
    const Case cases[] = {
        {"face moved",
         [&] {
             face->SetLocalPosition({0.3f, 0.3f, 0.0f});
         }},
        {"leaf group moved",
         [&] {
             leafGroup->SetLocalPosition({0.0f, 2.0f, 0.0f});
         }},
        {"leaf turned",
         [&] {
             leaf->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
         }},
        {"body material replaced",
         [&] { soft->meshRenderer->SetSharedMaterial(std::make_shared<Material>("plain")); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settle()) << c.what;
        // The reference values are taken at rest and before the meddling, then compared exactly,
        // with no tolerance.
        const Vector3 faceAt = face->localPosition(), leafAt = leafGroup->localPosition();
        const Quaternion leafTurn = leaf->localRotation();
        // For the replaced material this value comes from the old one, while the later call reads
        // the new one. They match only if the offset has been written again.
        const Vector4 topAt = top();
        c.meddle();
        // With five steps in six frames, at most one frame in six goes without, so two in a row
        // hold at least one step.
        Runtime::RunFrames(2);  // five physics steps come in six frames
        EXPECT_EQ(face->localPosition(), faceAt) << c.what;
        EXPECT_EQ(leafGroup->localPosition(), leafAt) << c.what;
        EXPECT_EQ(leaf->localRotation(), leafTurn) << c.what;
        EXPECT_EQ(top(), topAt) << c.what;
    }
}

#ifdef WOBBLE_HAS_SDL
TEST_F(BoardLooksTest, EachLookDrawsItsColourAtItsNode) {
    Sdl::InstallScreenshotSupport();
    GameObject* camObj = GameObject::Create("camera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    auto* grid = GameObject::Create("Grid")->AddComponent<Grid>();
    // Cells of size 1 from the origin put node (x, y) at world point (x, y), which the probe
    // points below rely on.
    grid->Init(3, 3, {1, 1}, {0, 0});
    grid->transform()->SetPosition({0, 0, 5});
    // A close view, so each node covers many pixels.
    cam->transform()->SetPosition({1, 1, -10});
    cam->SetOrthographicSize(3.0f);

    // Spawns a container, enters it in the grid node and moves it there. The move is needed
    // because Spawn does not place it on the board.
    auto place = [&](int x, int y, const LevelItemContainer& content) {
        BaseBlockContainer* c = Spawn(content);
        GridNode* node = grid->GetGridNode(x, y);
        node->g = c->gameObject();
        c->transform()->SetPosition(node->Get3DPosition());
    };
    LevelItemContainer red;
    red.levelItemDataCollection.push_back(Jelly(JellyType::Color1, {{0, 0}}));
    place(0, 0, red);
    LevelItemContainer candy;
    LevelItemData candyItem;
    candyItem.itemType = ItemType::Candy;
    candyItem.occupiedCellPoints = {{0, 0}};
    candy.levelItemDataCollection.push_back(candyItem);
    place(1, 0, candy);
    LevelItemContainer ice;
    // Ice and wood hold no items; the level alone decides which container is spawned.
    ice.frozenLevel = 2;
    place(2, 0, ice);
    LevelItemContainer wood;
    wood.woodenLevel = 3;
    place(0, 1, wood);
    LevelItemContainer rainbow;
    rainbow.levelItemDataCollection.push_back(Jelly(JellyType::Rainbow, {{0, 0}}));
    place(0, 2, rainbow);
    GameObject* band = GameObject::Create("tie");
    band->transform()->SetPosition({1.5f, 2.07f, -3.0f});
    band->AddComponent<TieBandRenderer>()->span = 2;
    grid->HighlightCollum(2);  // node (2, 1) is free: a highlighted tile
    Runtime::RunFrames(3);

    Image img;
    ASSERT_TRUE(Rendering::CaptureImage(img));
    // Saves the picture for viewing when the variable names a folder; the checks do not depend on
    // it.
    if (const char* keep = std::getenv("WOBBLE_KEEP_SHOTS"))
        img.WritePng(std::string(keep) + "/looks.png");
    // Returns the pixel shown at a world point. Screen y counts up from the bottom but image rows
    // count down from the top, hence the flip: in a picture 100 high, y 0 is row 99.
    auto at = [&](Vector2 world) {
        Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return img.At(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    };
    // Straight-line distance between two colours with channels from 0 to 1; alpha is ignored.
    auto dist = [](Color a, Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                         (a.b - b.b) * (a.b - b.b));
    };
    struct Check {
        const char* look;
        Vector2 where;
        std::function<bool(Color)> expected;
    };
    Color redBase = MaterialConfig::PaletteColor(JellyType::Color1);
    // Each probe lies on or near a node filled above: wood at (0.25, 1.2) belongs to node (0, 1),
    // while the tile probe uses the empty node (1, 1). The tile colours are matched closely, as
    // 0.05 is about 13 of 255 steps in one channel; the other looks get wider limits.
    const Check checks[] = {
        {"red jelly", {0.35f, -0.05f}, [&](Color c) { return dist(c, redBase) < 0.25f; }},
        {"candy", {1.0f, 0.0f}, [&](Color c) { return c.r > 0.85f && c.g < 0.75f && c.b > 0.5f; }},
        {"ice", {2.2f, -0.3f}, [](Color c) { return c.b > 0.6f && c.b > c.r; }},
        {"wood", {0.25f, 1.2f}, [](Color c) { return c.r > 0.5f && c.r > c.g && c.g > c.b; }},
        {"tile",
         {1.0f, 1.0f},
         [&](Color c) { return dist(c, Color::FromRGBA32(66, 70, 108)) < 0.05f; }},
        {"highlight",
         {2.0f, 1.0f},
         [&](Color c) { return dist(c, Color::FromRGBA32(120, 118, 170)) < 0.05f; }},
    };
    for (const Check& c : checks) {
        Color got = at(c.where);
        EXPECT_TRUE(c.expected(got)) << c.look << " got " << got.r << "," << got.g << "," << got.b;
    }
    // Not blank: the board area holds many different colours.
    std::set<uint32_t> distinct;
    // Takes every 97th pixel at four bytes each and packs red, green and blue into one number, so
    // (1, 2, 3) becomes 66051.
    for (size_t i = 0; i < img.pixels.size(); i += 4 * 97)
        distinct.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    EXPECT_GT(distinct.size(), 50u);
}
#endif

// Painter's order on a resting container: every body first, then the leaves (a
// lower block's sprout reaches up into the block above it), then the tie band,
// then the faces, so neither a sprout nor a band ever covers a face.
TEST_F(BoardLooksTest, FacesDrawOverSproutsAndTieBands) {
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    // Two single quarters below and one wide jelly above, so the lower sprouts have a block to
    // reach into.
    LevelItemContainer content;
    content.levelItemDataCollection.push_back(Jelly(JellyType::Color1, {{0, 0}}));
    content.levelItemDataCollection.push_back(Jelly(JellyType::Color2, {{1, 0}}));
    content.levelItemDataCollection.push_back(Jelly(JellyType::Color3, {{0, 1}, {1, 1}}));
    Spawn(content);
    GameObject* segment = ObjectPool::Spawn(*m_config->tieSquareConfig->tieLineSegmentPrefab);
    segment->transform()->SetPosition({0.0f, 0.07f, -11.0f});  // in front of the board
    // Passing true includes inactive children, which is needed because the bands still have to be
    // switched on. Those marked as breaking are left alone.
    for (auto* band : segment->GetComponentsInChildren<TieBandRenderer>(true))
        if (!band->breaking) band->gameObject()->SetActive(true);
    // The soft bodies place faces and leaves; they still spring back in depth from
    // the container's load (a face's depth follows its soft-body point).
    Runtime::RunFrames(3);

    // Positions in the draw order, by kind. They are added in rising order, so front() is the
    // first drawn of a kind and back() the last.
    std::vector<int> bodies, leaves, faces, bands;
    std::vector<Renderer*> order = Rendering::DrawOrder(*camera);
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        if (dynamic_cast<JellyBodyRenderer*>(order[i])) bodies.push_back(i);
        if (dynamic_cast<LeafLookRenderer*>(order[i])) leaves.push_back(i);
        if (dynamic_cast<JellyFaceRenderer*>(order[i])) faces.push_back(i);
        if (dynamic_cast<TieBandRenderer*>(order[i])) bands.push_back(i);
    }
    // Three of each, one per jelly. Each jelly holds a sprout for every colour, so this also shows
    // that the hidden ones are not in the draw order.
    ASSERT_EQ(bodies.size(), 3u);
    ASSERT_EQ(leaves.size(), 3u);
    ASSERT_EQ(faces.size(), 3u);
    // The number of bands does not matter, but front() and back() need at least one.
    ASSERT_FALSE(bands.empty());
    // If the last of one kind comes before the first of the next, the whole groups are in order;
    // these three checks chain bodies, leaves, bands and faces.
    EXPECT_LT(bodies.back(), leaves.front());
    EXPECT_LT(leaves.back(), bands.front());
    EXPECT_LT(bands.back(), faces.front());
}
