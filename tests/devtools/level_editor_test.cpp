// The level editor's model on a copy of the shipped assets: a round trip through
// save, lint and load; saves refused with the lint's message; painting start
// containers (quarters, ice, wood) as play reads them; size changes that keep what
// fits; saves into the data folder that the game then plays; test play in the game
// scene without writing anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_scene.h"
#include "board/level_controller.h"
#include "devtools/cheat_code_view.h"
#include "devtools/level_editor.h"
#include "devtools/level_editor_view.h"
#include "devtools/module_controller.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/player_secret.h"
#include "framework/pool.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "level_data/level_data.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavo::Modules;
using Tavo::Features::GamePlay::NormalLevelData;
using Tavo::Features::GamePlay::OriginalLevelData;

// A file that cannot be read gives an empty text, so comparing it with a real document fails the
// check instead of stopping the test.
std::string Read(const fs::path& path) {
    return Tavo::AssetLocator::ReadText(path).value_or("");
}

// Each test works in a temporary folder with its own copy of the assets and, beside it, the data
// folder. Saves, refusals and edited copies can then be checked on real files without touching the
// shipped ones.
class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_assets = m_dir.path() / "assets";
        fs::copy(TestSupport::AssetsPath(), m_assets, fs::copy_options::recursive);
        Engine::Application::SetPersistentDataPath((m_dir.path() / "data").string());
        m_config = Tavo::GameConfig::Load(m_assets);
    }
    void TearDown() override { Engine::Application::SetPersistentDataPath(""); }

    // The editor asks for the configuration through a callback that holds the fixture, so it sees
    // the m_config of the moment and must not outlive the test. The save location is fixed so that
    // a test depends on the automatic choice only where it asks for it.
    LevelEditor Editor() {
        LevelEditor editor([this] { return m_config.get(); });
        editor.saveLocation = LevelEditor::SaveLocation::Assets;
        return editor;
    }
    // The runtime definition play builds from the editor's document.
    static NormalLevelData Played(const LevelEditor& editor) {
        // Goes through the written text, so what is checked is the document that would be saved
        // and not the editor's own view of it.
        NormalLevelData level;
        EXPECT_TRUE(level.LoadDataFromString(editor.Text()));
        return level;
    }
    fs::path LevelFile(int id) const {
        // Pads the number to three digits: 12 becomes level_012.json.
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.json", id);
        return m_assets / "levels" / name;
    }

    TestSupport::TempDir m_dir;
    fs::path m_assets;
    std::shared_ptr<Tavo::GameConfig> m_config;
};

TEST_F(LevelEditorTest, EveryShippedLevelOpensLintsCleanAndWritesBackTheSameDocument) {
    // Runs over the whole catalogue with a new editor for each level, so no state carries over
    // from one document to the next.
    for (const auto& model : m_config->originalLevelConfig->levelData) {
        LevelEditor editor = Editor();
        std::string error;
        ASSERT_TRUE(editor.Open(model.id, &error)) << error;
        EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();
        EXPECT_FALSE(editor.IsDirty());
        // Read back, the written document is the one that was opened.
        auto again = Engine::Json::FromJson<OriginalLevelData>(editor.Text());
        ASSERT_TRUE(again.has_value());
        // The editor writes with an indent of 2 and a final newline, so both have to be added here
        // for the texts to match.
        EXPECT_EQ(Engine::Json::ToJson(*again, 2) + "\n", editor.Text()) << editor.Label();
    }
}

TEST_F(LevelEditorTest, AnEditedLevelSavesLintsCleanWithTheToolAndLoadsBackIdentical) {
    LevelEditor editor = Editor();
    // A writable assets folder that is not an installed game's: saved in place.
    editor.saveLocation = LevelEditor::SaveLocation::Auto;
    ASSERT_TRUE(editor.Open(12));
    // Cell (0, 0) comes first, then the quarter within it: (1, 0) is the second quarter of the row
    // with y 0.
    editor.PaintQuarter(0, 0, 1, 0, QuarterPaint::Jelly("Color2"));
    editor.SetMoveCount(21);
    editor.AddObjective("CANDY", 0);
    ASSERT_TRUE(editor.IsDirty());

    const SaveResult saved = editor.Save();
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_TRUE(fs::equivalent(saved.path, LevelFile(12)));
    EXPECT_FALSE(editor.IsDirty());
    EXPECT_EQ(Read(LevelFile(12)), editor.Text());

    // The command-line lint, on the saved file and on the whole catalogue with it.
    const std::string tool = TestSupport::BinaryPath("wobble-levels");
    // The error stream is joined to the output so that a failure shows what the lint said.
    auto lint = TestSupport::RunCommand(tool + " --assets " + m_assets.string() + " lint 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;

    // A fresh load plays it, and opening it again gives the same document.
    auto reloaded = Tavo::GameConfig::Load(m_assets);
    // Read from a configuration loaded after the save, because m_config was loaded in SetUp,
    // before the file changed.
    NormalLevelData level;
    ASSERT_TRUE(level.LoadDataFromString(reloaded->originalLevelConfig->GetLevelDataInString(12)));
    EXPECT_EQ(level.GetMoveCount(), 21);
    const auto* cell = level.GetLevelItemContainerAt(0, 0);
    ASSERT_NE(cell, nullptr);
    // Neighbouring quarters of one colour are stored as one block, so the painted quarter is
    // looked up by the points each block occupies and not by its place in the list.
    bool painted = false;
    for (const auto& item : cell->levelItemDataCollection)
        for (const auto& [x, y] : item.occupiedCellPoints)
            if (x == 1 && y == 0)
                painted = item.jellyType == Tavo::Features::Common::JellyType::Color2;
    EXPECT_TRUE(painted);

    LevelEditor second([&] { return reloaded.get(); });
    ASSERT_TRUE(second.Open(12));
    EXPECT_EQ(second.Text(), editor.Text());
}

TEST_F(LevelEditorTest, ASaveThatWouldMakeABrokenLevelIsRefusedWithTheLintMessage) {
    struct Case {
        const char* name;
        int level;
        std::function<void(LevelEditor&)> edit;
        const char* said;  // who the lint blames and where
    };
    // Each edit breaks one rule: the width goes one past kMaxGridSide, a spawn has no items, or a
    // tie square loses a container it binds. The last error is reported for the custom level file
    // and not for the level's own document, so the lint has to look at both.
    const Case cases[] = {
        {"a board past the size cap", 12,
         [](LevelEditor& e) { e.SetGridSize(NormalLevelData::kMaxGridSide + 1, 8); },
         "error: level 12 (level_012.json): $.grid_size.x"},
        {"a spawn holding nothing", 12, [](LevelEditor& e) { e.AddSpawn({}); },
         "error: level 12 (level_012.json): "
         "$.predefined_spawn_item_container_data_collection[0].ItemDataCollection"},
        // Level 32's override binds the three containers from (0, 0) to (2, 0).
        {"a tie square left without its containers", 32,
         [](LevelEditor& e) { e.SetCellKind(1, 0, ContainerKind::Empty); },
         "error: custom_level_config.json (level 32): $.customLevelData[0].tieSquareData[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Read(LevelFile(c.level));
        LevelEditor editor = Editor();
        ASSERT_TRUE(editor.Open(c.level));
        // The level must be clean before the edit, or the error found later could be an old one.
        ASSERT_FALSE(editor.HasErrors()) << editor.FirstError();
        c.edit(editor);
        ASSERT_TRUE(editor.HasErrors());
        const SaveResult result = editor.Save();
        EXPECT_FALSE(result.saved);
        // rfind with position 0 is a prefix test: the message has to begin with the refusal and
        // the place.
        EXPECT_EQ(result.message.rfind(std::string("Not saved: ") + c.said, 0), 0u)
            << result.message;
        std::string why;
        // A test play is held to the same lint as a save, and gives the same reason.
        EXPECT_FALSE(editor.TestPlay(&why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_EQ(Read(LevelFile(c.level)), before) << "a refused save leaves the file alone";
    }
}

// A save can only replace a plain file: a folder or a device of that name stays what
// it was, and the refusal says why.
TEST_F(LevelEditorTest, ASaveOverSomethingThatIsNoFileIsRefusedAndLeavesItAlone) {
    const fs::path folder = m_dir.path() / "a folder";
    fs::create_directory(folder);
    std::ofstream(folder / "inside.txt") << "kept";
    const fs::path pipe = m_dir.path() / "a pipe";
    // Opening a pipe for writing blocks until a reader comes, so the save has to recognise it
    // before opening or this test would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        fs::path target;
        const char* said;
    };
    // The third target is no special file; its parent folder does not exist, so the write itself
    // fails.
    const Case cases[] = {
        {folder, "is not a plain file"},
        {pipe, "is not a plain file"},
        {m_dir.path() / "missing" / "level.json", "cannot write"},
    };
    LevelEditor editor = Editor();
    ASSERT_TRUE(editor.Open(12));
    editor.SetMoveCount(31);
    for (const Case& c : cases) {
        const SaveResult result = editor.SaveTo(c.target);
        EXPECT_FALSE(result.saved) << c.target;
        EXPECT_NE(result.message.find(c.target.string()), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
        // A refused save keeps the edits marked unsaved.
        EXPECT_TRUE(editor.IsDirty());
    }
    EXPECT_EQ(Read(folder / "inside.txt"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(editor.SaveTo(m_dir.path() / "level.json").saved);
}

TEST_F(LevelEditorTest, PaintedStartContainersPlayAsPainted) {
    using Tavo::Features::Common::BlockContainerType;
    using Tavo::Features::Common::ItemType;
    LevelEditor editor = Editor();
    ASSERT_TRUE(editor.Open(12));
    // A free cell of level 12 (5 x 8), high up.
    const int c = 2, r = 5;
    ASSERT_EQ(editor.Cell(c, r).kind, ContainerKind::Empty);

    // Quarters of one colour side by side make one block, as shipped levels hold them.
    editor.PaintQuarter(c, r, 0, 0, QuarterPaint::Jelly("Color1"));
    // Two Color1 quarters join into one block with two points, then come the candy and Color3:
    // three blocks from four quarters, with the candy at index 1.
    editor.PaintQuarter(c, r, 1, 0, QuarterPaint::Jelly("Color1"));
    editor.PaintQuarter(c, r, 0, 1, QuarterPaint::Candy());
    editor.PaintQuarter(c, r, 1, 1, QuarterPaint::Jelly("Color3"));
    EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();
    {
        const auto played = Played(editor);
        const auto* cell = played.GetLevelItemContainerAt(c, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetBlockContainerType(), BlockContainerType::Normal);
        ASSERT_EQ(cell->levelItemDataCollection.size(), 3u);
        EXPECT_EQ(cell->levelItemDataCollection[0].occupiedCellPoints.size(), 2u);
        EXPECT_EQ(cell->levelItemDataCollection[1].itemType, ItemType::Candy);
    }

    struct Case {
        ContainerKind kind;
        int level;
        BlockContainerType played;
        std::size_t blocks;  // blocks the container plays with
    };
    // The cases run in this order on the same cell. Ice and its removal leave the three painted
    // blocks alone; wood comes last because it holds no blocks, and the painting after the loop
    // starts from that box.
    for (const Case& k : {Case{ContainerKind::Frozen, 2, BlockContainerType::Frozen, 3},
                          Case{ContainerKind::Frozen, 3, BlockContainerType::Frozen, 3},
                          Case{ContainerKind::Normal, 0, BlockContainerType::Normal, 3},
                          Case{ContainerKind::Wooden, 3, BlockContainerType::Wooden, 0}}) {
        SCOPED_TRACE(static_cast<int>(k.kind) * 10 + k.level);
        editor.SetCellKind(c, r, k.kind, k.level);
        EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();
        const auto played = Played(editor);
        const auto* cell = played.GetLevelItemContainerAt(c, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetBlockContainerType(), k.played);
        EXPECT_EQ(cell->levelItemDataCollection.size(), k.blocks);
        if (k.played == BlockContainerType::Frozen) {
            EXPECT_EQ(cell->frozenLevel, k.level);
        }
        if (k.played == BlockContainerType::Wooden) {
            EXPECT_EQ(cell->woodenLevel, k.level);
        }
    }

    // Painting on a wooden box makes a normal container of the painted quarter;
    // erasing its last quarter frees the cell.
    editor.PaintQuarter(c, r, 1, 1, QuarterPaint::Jelly("Color2"));
    EXPECT_EQ(editor.Cell(c, r).kind, ContainerKind::Normal);
    // Quarters are indexed as x + 2 * y, so the painted quarter (1, 1) is number 3.
    EXPECT_EQ(editor.Cell(c, r).quarters[3], QuarterPaint::Jelly("Color2"));
    EXPECT_EQ(editor.Cell(c, r).quarters[0].kind, QuarterPaint::Kind::Empty);
    // A default QuarterPaint is the eraser.
    editor.PaintQuarter(c, r, 1, 1, {});
    EXPECT_EQ(editor.Cell(c, r).kind, ContainerKind::Empty);
    // For play, a freed cell is a null container and not one without blocks, unlike the wooden box
    // above.
    EXPECT_EQ(Played(editor).GetLevelItemContainerAt(c, r), nullptr);
    EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();
}

TEST_F(LevelEditorTest, PredefinedSpawnsPlayAsPaintedInTheirOrder) {
    using Tavo::Features::Common::BlockContainerType;
    using Tavo::Features::Common::ItemType;
    LevelEditor editor = Editor();
    ASSERT_TRUE(editor.Open(12));
    // A new spawn takes the given paint in all four quarters, which play reads as one block with
    // four points.
    editor.AddSpawn(QuarterPaint::Jelly("Color2"));
    editor.AddSpawn(QuarterPaint::Jelly("Color1"));
    editor.PaintSpawnQuarter(1, 1, 1, QuarterPaint::Candy());
    editor.AddSpawn(QuarterPaint::Jelly("Color3"));
    editor.SetSpawnKind(2, ContainerKind::Wooden, 3);
    EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();

    const auto played = Played(editor);
    const auto& spawns = played.GetPredefinedSpawnItemContainerDataCollection();
    ASSERT_EQ(spawns.size(), 3u);
    ASSERT_EQ(spawns[0].levelItemDataCollection.size(), 1u);
    EXPECT_EQ(spawns[0].levelItemDataCollection[0].occupiedCellPoints.size(), 4u);
    // Color1 keeps the bottom row and the top-left quarter: two blocks, then the candy.
    ASSERT_EQ(spawns[1].levelItemDataCollection.size(), 3u);
    EXPECT_EQ(spawns[1].levelItemDataCollection[2].itemType, ItemType::Candy);
    // A wooden box handed out plays at level 1, whatever the document says.
    EXPECT_EQ(spawns[2].GetBlockContainerType(), BlockContainerType::Wooden);
    EXPECT_EQ(spawns[2].woodenLevel, 1);
    // The editor still holds the level as it was set; only the runtime reading lowers it.
    EXPECT_EQ(editor.Spawn(2).level, 3);

    editor.RemoveSpawn(0);
    EXPECT_EQ(editor.SpawnCount(), 2u);
    // The former second spawn has moved up to index 0 with its candy in quarter (1, 1).
    EXPECT_EQ(editor.Spawn(0).quarters[3], QuarterPaint::Candy());
}

TEST_F(LevelEditorTest, ASizeChangeKeepsTheContainersThatStillFitInTheirPlace) {
    LevelEditor editor = Editor();
    ASSERT_TRUE(editor.Open(12));
    const int width = editor.Document().grid_size.x, height = editor.Document().grid_size.y;
    // Filled row by row, so a cell is at r * width + c: with the width of 5, cell (2, 5) is at 27.
    std::vector<ContainerView> before;
    int lastColumn = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            before.push_back(editor.Cell(c, r));
            // Counts what the narrower board will take off; SetGridSize has to return this number.
            if (c == width - 1 && before.back().kind != ContainerKind::Empty) ++lastColumn;
        }
    ASSERT_GT(lastColumn, 0) << "level 12 has containers in its last column";
    auto same = [](const ContainerView& a, const ContainerView& b) {
        return a.kind == b.kind && a.level == b.level && a.quarters == b.quarters;
    };

    EXPECT_EQ(editor.SetGridSize(width - 1, height), lastColumn);
    // The snapshot is still indexed with the old width although the board is one column narrower.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width - 1; ++c)
            EXPECT_TRUE(same(editor.Cell(c, r), before[r * width + c])) << c << "," << r;

    // Growing moves nothing and brings back what the smaller board took off.
    editor.SetGridSize(width + 1, height + 1);
    EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            EXPECT_TRUE(same(editor.Cell(c, r), before[r * width + c])) << c << "," << r;
    // The board went from width - 1 to width + 1, so one column is wholly new. It is one row
    // taller too, which is why the loop includes height.
    for (int r = 0; r <= height; ++r)
        EXPECT_EQ(editor.Cell(width, r).kind, ContainerKind::Empty) << r;
}

TEST_F(LevelEditorTest, ColourWeightsStayPairedWithTheirColours) {
    LevelEditor editor = Editor();
    ASSERT_TRUE(editor.Open(12));
    ASSERT_EQ(editor.Colours().size(), 3u);
    // Names match without regard to case and underscores, so COLOR_2 is a duplicate and not a new
    // colour.
    EXPECT_FALSE(editor.AddColour("COLOR_2")) << "Color2 is already in the pool";
    EXPECT_FALSE(editor.AddColour("Purple"));
    ASSERT_TRUE(editor.AddColour("Color5", 4.0f));
    // Weights belong to colours and not to positions: removing Color2 at index 1 must leave 10
    // with Color3 and 4 with Color5.
    editor.SetColourWeight(0, 7.0f);
    editor.RemoveColour(1);
    const auto played = Played(editor);
    using J = Tavo::Features::Common::JellyType;
    std::vector<std::pair<J, float>> weights(played.GetJellyTypeProbabilities().begin(),
                                             played.GetJellyTypeProbabilities().end());
    const std::vector<std::pair<J, float>> expected = {
        {J::Color1, 7.0f}, {J::Color3, 10.0f}, {J::Color5, 4.0f}};
    EXPECT_EQ(weights, expected);
    EXPECT_FALSE(editor.HasErrors()) << editor.FirstError();

    // A pool string that is no colour takes no weight: the weights pair with the
    // colours after it as play pairs them.
    OriginalLevelData doc = editor.Document();
    doc.jelly_color_pool = {"Color1", "Purple", "Color3"};
    // The inner keys count playable colours only: "0" is Color1 and "1" is Color3, although Color3
    // sits third in the pool.
    doc.jelly_color_count_probabilities = {{"0", {{"0", 2.0f}, {"1", 5.0f}}}};
    ASSERT_TRUE(editor.OpenText(12, Engine::Json::ToJson(doc)));
    const std::vector<std::pair<std::string, float>> shown = {
        {"Color1", 2.0f}, {"Purple", 0.0f}, {"Color3", 5.0f}};
    EXPECT_EQ(editor.Colours(), shown);
    // The editor's index counts every pool entry, Purple included, so index 2 has to end up at key
    // "1".
    editor.SetColourWeight(2, 7.0f);
    editor.SetColourWeight(1, 9.0f);  // no colour: nothing to weigh
    editor.RemoveColour(1);
    const auto again = Played(editor);
    weights.assign(again.GetJellyTypeProbabilities().begin(),
                   again.GetJellyTypeProbabilities().end());
    EXPECT_EQ(weights, (std::vector<std::pair<J, float>>{{J::Color1, 2.0f}, {J::Color3, 7.0f}}));
}

TEST_F(LevelEditorTest, AShippedBuildSavesIntoTheDataFolderWhichTheGameThenPlays) {
    LevelEditor editor = Editor();
    editor.saveLocation = LevelEditor::SaveLocation::DataFolder;
    // Taken before the save to prove that the assets copy stays byte for byte the same.
    const std::string shipped = Read(LevelFile(12));
    ASSERT_TRUE(editor.Open(12));
    editor.SetMoveCount(33);
    const SaveResult saved = editor.Save();
    ASSERT_TRUE(saved.saved) << saved.message;
    const fs::path folder = m_dir.path() / "data" / "levels";
    EXPECT_TRUE(fs::equivalent(saved.path, folder / "level_012.json"));
    EXPECT_EQ(Read(LevelFile(12)), shipped) << "the shipped document is left alone";

    auto fresh = Tavo::GameConfig::Load(m_assets);
    // Returns the ids it replaced, and from then on the catalogue hands out the text from the
    // folder.
    EXPECT_EQ(fresh->originalLevelConfig->UseDocumentOverrides(folder),
              std::vector<std::int32_t>{12});
    EXPECT_EQ(fresh->originalLevelConfig->GetLevelDataInString(12), editor.Text());

    // Saved into the assets meanwhile, the message says which one the game plays.
    editor.saveLocation = LevelEditor::SaveLocation::Assets;
    editor.SetMoveCount(34);
    const SaveResult inAssets = editor.Save();
    ASSERT_TRUE(inAssets.saved) << inAssets.message;
    // The copy in the data folder still wins over the assets, so without this notice the save
    // would seem to have no effect.
    EXPECT_NE(inAssets.message.find("the game plays the edited copy"), std::string::npos)
        << inAssets.message;

    // An edited file that cannot be played is set aside: the shipped level plays.
    std::ofstream(folder / "level_012.json") << R"({"grid_size": {"x": 0, "y": 8}})";
    auto again = Tavo::GameConfig::Load(m_assets);
    EXPECT_TRUE(again->originalLevelConfig->UseDocumentOverrides(folder).empty());
    // Compared with the file as it is now, with 34 moves, and not with the text read at the start.
    EXPECT_EQ(again->originalLevelConfig->GetLevelDataInString(12), Read(LevelFile(12)));
}

TEST_F(LevelEditorTest, TestPlayStartsTheEditedLevelInTheGameWithoutWritingIt) {
    // The fixture does not reset the runtime itself, so a test that loads the scene does it at
    // both ends.
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    // Game and fixture share one configuration, so the last check can look into the catalogue the
    // game plays from.
    Tavo::App::LoadGameScene({m_config, /*boardLooks=*/false});
    Engine::Runtime::RunFrames(5);

    LevelEditor editor;  // the running game's configuration
    ASSERT_TRUE(editor.Open(12));
    editor.PaintQuarter(0, 5, 0, 0, QuarterPaint::Candy());
    const std::string onDisk = Read(LevelFile(12));
    std::string why;
    ASSERT_TRUE(editor.TestPlay(&why)) << why;
    Engine::Runtime::RunFrames(10);

    auto* controller = Engine::FindObjectOfType<Tavo::Features::GamePlay::NormalLevelController>();
    ASSERT_NE(controller, nullptr);
    const NormalLevelData* playing = controller->GetLevelData();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->GetLevelID(), 12);
    const auto* cell = playing->GetLevelItemContainerAt(0, 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->levelItemDataCollection.at(0).itemType,
              Tavo::Features::Common::ItemType::Candy);
    EXPECT_EQ(Read(LevelFile(12)), onDisk);

    // Revert puts the catalogue's own document back.
    editor.Revert();
    // A test play puts the edited text in the catalogue in memory; Revert has to take it out
    // again, or the game would go on playing it.
    EXPECT_EQ(m_config->originalLevelConfig->GetLevelDataInString(12), onDisk);
    Engine::Runtime::Reset();
}

TEST_F(LevelEditorTest, ThePanelEntryOpensTheWindowOnTheLevelPlayedAndKeepsItsPresses) {
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    Tavo::App::LoadGameScene({m_config, /*boardLooks=*/false});
    Engine::Runtime::RunFrames(5);
    auto* modules = ModuleController::instance;
    ASSERT_TRUE(modules && modules->cheatCode && modules->levelEditor);
    CheatCodeView& panel = *modules->cheatCode;
    ASSERT_TRUE(panel.RunEntry("Set Level", {}, {"12"}));
    Engine::Runtime::RunFrames(3);
    Tavo::Pool::Get<Tavo::PlayerSecret>()->level = 3;  // the board still plays 12

    panel.Panel().SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    ASSERT_TRUE(panel.RunEntry("Level Editor"));
    LevelEditorView& view = *modules->levelEditor;
    ASSERT_TRUE(view.IsVisible());
    // The player's stored level is 3 by now, so 12 can only come from the board being played.
    EXPECT_EQ(view.Model().LevelNumber(), 12);
    EXPECT_EQ(panel.Panel().GetState(), ShowCheatCodeState::Hide);
    // The panel is hidden again, so it is the window that now keeps the input from the game.
    EXPECT_FALSE(Engine::Input::gameInputEnabled());

    // Presses in the corners are the window's: no corner count, no game input.
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // As many taps as the whole opening gesture has. TestIndex must still be 0, which shows that
    // the window used up the presses.
    for (int i = 0; i < 8; ++i) {
        Engine::Input::SimulatePointer(Engine::PointerPhase::Down, {w - 5, h - 5});
        Engine::Runtime::Step();
        Engine::Input::SimulatePointer(Engine::PointerPhase::Up, {w - 5, h - 5});
        Engine::Runtime::Step();
    }
    EXPECT_EQ(panel.Panel().GetState(), ShowCheatCodeState::Hide);
    EXPECT_EQ(panel.Panel().TestIndex(), 0);
    EXPECT_FALSE(Engine::Input::gameInputEnabled());

    // The brush: a quarter, then a whole cell.
    view.brush.paint = QuarterPaint::Candy();
    view.ClickCell(1, 5, 1, 1);
    EXPECT_EQ(view.Model().Cell(1, 5).quarters[3], QuarterPaint::Candy());
    view.brush.mode = LevelEditorView::Brush::Mode::Container;
    view.brush.kind = ContainerKind::Wooden;
    view.brush.level = 2;
    // In container mode the click turns the whole cell into the brush's container, here a wooden
    // box of level 2.
    view.ClickCell(1, 5, 0, 0);
    EXPECT_EQ(view.Model().Cell(1, 5).kind, ContainerKind::Wooden);
    EXPECT_EQ(view.Model().Cell(1, 5).level, 2);

    // Hidden and shown again on the same level, the edits are still there.
    view.Hide();
    EXPECT_TRUE(Engine::Input::gameInputEnabled());
    ASSERT_TRUE(view.Show(12));
    EXPECT_EQ(view.Model().Cell(1, 5).kind, ContainerKind::Wooden);
    EXPECT_TRUE(view.Model().IsDirty());

    // Another level drops unsaved edits only when asked twice.
    EXPECT_FALSE(view.OpenOther(13));
    EXPECT_EQ(view.Model().LevelNumber(), 12);
    EXPECT_NE(view.Status().find("unsaved edits"), std::string::npos) << view.Status();
    // The first request only warned and kept level 12; repeating it is the consent to lose the
    // edits.
    EXPECT_TRUE(view.OpenOther(13));
    EXPECT_EQ(view.Model().LevelNumber(), 13);
    // A level that does not exist leaves the open one in place.
    EXPECT_FALSE(view.OpenOther(0)) << "no such level";
    EXPECT_EQ(view.Model().LevelNumber(), 13);
    view.Hide();
    Engine::Runtime::Reset();
}

TEST_F(LevelEditorTest, TheScenarioRunnerDrivesTheEditorAndReportsARefusedSave) {
    const fs::path scenario = m_dir.path() / "edit.json";
    const fs::path saved = m_dir.path() / "edited.json";
    // Actions count from 0, so the oversized board is action 5 and the refused save action 6. The
    // earlier save at action 4 happens while the level is still fine, which leaves one good file
    // to check.
    std::ofstream(scenario) << R"({"levelNumber": 12, "actions": [
        {"editor": {"open": 12}},
        {"editor": {"paint": [2, 5, 0, 0], "colour": "Color2"}},
        {"editor": {"cell": [3, 5], "kind": "Iced", "level": 2}},
        {"editor": {"moves": 30}},
        {"editor": {"save": ")" + saved.string() +
                                   R"("}},
        {"editor": {"size": [70, 8]}},
        {"editor": {"save": ")" + (m_dir.path() / "refused.json").string() +
                                   R"("}}]})";
    auto run = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-scenario") + " --assets " +
                                       m_assets.string() + " " + scenario.string() + " 2>&1");
    // The code 2 reports the refused action, though the save before it went through.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("action 6: Not saved: error: level 12 (level_012.json): "
                              "$.grid_size.x"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(m_dir.path() / "refused.json"));
    auto lint = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-levels") + " --assets " +
                                        m_assets.string() + " lint " + saved.string() + " 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    auto doc = Engine::Json::FromJson<OriginalLevelData>(Read(saved));
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->move_count, 30);
}

}  // namespace

namespace {
// A scenario of the given actions on level 12, run through the scenario runner.
TestSupport::CommandResult RunEditorScenario(const fs::path& dir, const std::string& actions) {
    // The actions are pasted into a JSON array, so they have to be separated by commas with none
    // at the end. The stream is a temporary, closed and written out before the runner starts.
    const fs::path scenario = dir / "scenario.json";
    std::ofstream(scenario) << R"({"levelNumber": 12, "actions": [)" << actions << "]}";
    return TestSupport::RunCommand(TestSupport::BinaryPath("wobble-scenario") + " " +
                                   scenario.string() + " 2>&1");
}
}  // namespace

// Every action the runner cannot carry out is named with its index; none takes the
// runner down, and none changes the document.
TEST(LevelEditorScenarioTest, BadEditorActionsAreRefusedByNumber) {
    TestSupport::TempDir dir;
    // Action 0 is good; the others fail for a number where a flag belongs, a column beyond the
    // board, a quarter outside 0 and 1, a row below 0 and a text where a flag belongs. The runner
    // has to go on after each, or the later numbers would be missing from the output.
    auto run = RunEditorScenario(dir.path(), R"(
        {"editor": {"open": 12}},
        {"editor": {"paint": [0, 5, 0, 0], "candy": 1}},
        {"editor": {"paint": [9, 5, 0, 0], "colour": "Color2"}},
        {"editor": {"paint": [0, 5, 2, 0], "colour": "Color2"}},
        {"editor": {"cell": [0, -1], "kind": "Iced"}},
        {"editor": {"paint": [0, 5, 0, 0], "erase": "yes"}})");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    for (const char* said : {"action 1: \"paint\" needs", "action 2: cell [9, 5] is outside",
                             "action 3: \"paint\" takes quarters", "action 4: cell [0, -1]",
                             "action 5: \"paint\" needs"})
        EXPECT_NE(run.output.find(said), std::string::npos) << said << "\n" << run.output;
    // The output reports the dirty state, so the absence of a true one shows that no refused
    // action edited the document.
    EXPECT_EQ(run.output.find("\"dirty\":true"), std::string::npos) << run.output;
}

// A test play loads the edited level in place of the one the scenario started with;
// a drop then plays on the new board.
TEST(LevelEditorScenarioTest, ADropAfterATestPlayPlaysOnTheTestedBoard) {
    TestSupport::TempDir dir;
    // Level 12 is five columns wide, so column 5, counted from 0, exists only after the resize to
    // six. On the starting board the drop would have no column to go to. untilStill lets the first
    // drop settle before the second.
    auto run = RunEditorScenario(dir.path(), R"(
        {"editor": {"open": 12}}, {"editor": {"size": [6, 8]}}, {"editor": "testPlay"},
        {"drop": 5}, {"untilStill": true}, {"drop": 5})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
