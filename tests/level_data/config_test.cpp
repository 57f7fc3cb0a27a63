// The shipped configuration and level set, and loading a damaged one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <type_traits>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "level_data/asset_locator.h"
#include "level_data/custom_level_check.h"
#include "level_data/game_config.h"
#include "level_data/level_loader.h"
#include "level_data/prefab_config.h"
#include "level_log.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

using namespace Tavo::Features::GamePlay;
namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class ConfigTest : public ::testing::Test {
protected:
    // The assets root is shared by the whole process. An empty path drops the explicit root, so a
    // later test does not go on reading from the scratch folder of a finished one.
    void TearDown() override { Tavo::AssetLocator::SetAssetsRoot({}); }

    // A scratch assets folder holding a copy of the shipped configuration.
    fs::path CopyOfShippedAssets() {
        fs::path dir = m_tmp.path() / "assets";
        // The recursive option is needed to bring over the files in config/ and levels/. Tests
        // damage this copy and never the shipped files.
        fs::copy(TestSupport::AssetsPath(), dir, fs::copy_options::recursive);
        return dir;
    }
    // As a fixture member the log is in place before the test body loads anything, so it sees the
    // lines written during loading, and each test starts with its own.
    LevelTest::ErrorLog log;

private:
    TestSupport::TempDir m_tmp;
};

void Write(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next load reads the complete text. Binary mode keeps the byte count exact, which the size
    // limit test depends on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST_F(ConfigTest, ShippedConfigurationLoadsCleanly) {
    // Load without an argument takes its folder from this root, so the root has to be set first.
    Tavo::AssetLocator::SetAssetsRoot(TestSupport::AssetsPath());
    auto config = Tavo::GameConfig::Load();
    EXPECT_TRUE(config->loadErrors.empty());
    EXPECT_TRUE(log.lines.empty());
    ASSERT_TRUE(config->gameplayConfig && config->originalLevelConfig && config->customLevelConfig);
    EXPECT_GT(config->gameplayConfig->blockFallingStartSpeed, 0.0f);
    EXPECT_GT(config->gameplayConfig->blockFallingAcceleration, 0.0f);
    // Looping restarts at level 10, so a set needs at least ten entries for that range to exist.
    EXPECT_GT(config->originalLevelConfig->levelData.size(), 9u);  // play can loop
}

TEST_F(ConfigTest, ShippedLevelSetTeachesEachObstacle) {
    auto config = Tavo::GameConfig::Load(TestSupport::AssetsPath());
    const auto& catalogue = *config->originalLevelConfig;
    std::set<int> widths;
    std::set<int> icedLevels;
    bool wooden = false;
    for (const auto& model : catalogue.levelData) {
        // Levels go through the loader and then the overrides, the same two steps that decide what
        // is played, so the checks below see the final definition and not the bare document.
        auto level = LevelLoader::GetLevelData(catalogue, model.id);
        ASSERT_NE(level, nullptr) << model.textAsset;
        // The loader answers a broken level with the next playable one, so a non-null result alone
        // would hide a broken document. Only the matching id shows that this very level was built.
        EXPECT_EQ(level->GetLevelID(), model.id) << model.textAsset;  // none was replaced
        LevelLoader::ApplyOverrides(*level, *config->customLevelConfig, model.id);
        EXPECT_GT(level->GetMoveCount(), 0) << model.textAsset;
        EXPECT_FALSE(level->GetLevelObjectives().empty()) << model.textAsset;
        widths.insert(level->GetGridSize().x);
        for (const auto& column : level->GetLevelItemContainers())
            for (const auto& node : column) {
                // A null node is a cell that starts without a container.
                if (!node) continue;
                if (node->frozenLevel > 0) icedLevels.insert(node->frozenLevel);
                wooden = wooden || node->woodenLevel > 0;
            }
    }
    // The sets are compared exactly, so a shipped level with a new width or ice level fails here
    // until the expectation is extended.
    EXPECT_EQ(widths, (std::set<int>{5, 6, 7}));
    EXPECT_EQ(icedLevels, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(wooden);

    auto tutorial = LevelLoader::GetLevelData(catalogue, 1);
    ASSERT_NE(tutorial, nullptr);
    // Level 1 gets the fixed budget of 999 moves whatever its document says.
    EXPECT_EQ(tutorial->GetMoveCount(), 999);
    EXPECT_FALSE(tutorial->GetPredefinedSpawnItemContainerDataCollection().empty());

    std::set<int> tieLengths;
    // Both end points belong to the tie, hence the + 1: a tie from x = 1 to x = 3 spans 3 cells.
    // At least two different lengths must ship.
    for (const auto& model : config->customLevelConfig->customLevelData)
        for (const auto& tie : model.tieSquareData)
            tieLengths.insert(tie.endPoint.x - tie.startPoint.x + 1);
    EXPECT_GE(tieLengths.size(), 2u);
    EXPECT_TRUE(CustomLevelCheck::Check(*config->customLevelConfig, catalogue, "custom").empty());
}

TEST_F(ConfigTest, DamagedFilesAreReportedAndTheGameStillStarts) {
    const fs::path assets = CopyOfShippedAssets();
    Write(assets / "config" / "gameplay_config.json", R"({"blockFallingStartSpeed": "fast"})");
    // Three kinds of damage are set up: a value of the wrong type, a document that is present but
    // cut off, and a file that is missing. Level 2 can be read but not built, while level 3 cannot
    // be read at all.
    Write(assets / "levels" / "level_002.json", "{");
    fs::remove(assets / "levels" / "level_003.json");

    auto config = Tavo::GameConfig::Load(assets);
    EXPECT_THAT(config->loadErrors,
                Contains(HasSubstr("gameplay_config.json: $.blockFallingStartSpeed: expected "
                                   "number, found string")));
    EXPECT_THAT(log.lines, Contains(HasSubstr("Level document for level 3 cannot be read: "
                                              "levels/level_003.json: no such file")));
    // Broken sub-configurations keep their defaults.
    EXPECT_FLOAT_EQ(config->gameplayConfig->blockFallingStartSpeed,
                    Tavo::Features::GamePlay::GameplayConfig{}.blockFallingStartSpeed);

    const auto& catalogue = *config->originalLevelConfig;
    // The search from 2 must also pass over 3, since both are broken, and so ends at 4.
    EXPECT_EQ(catalogue.GetPlayableLevelID(2), 4);
    EXPECT_EQ(catalogue.GetPlayableLevelID(3), 4);

    // Without its catalogue the configuration still loads, with an empty level list. Asking for a
    // level then has to end in null, as there is nothing to search.
    fs::remove(assets / "config" / "original_level_config.json");
    auto lost = Tavo::GameConfig::Load(assets);
    EXPECT_TRUE(lost->originalLevelConfig->levelData.empty());
    EXPECT_EQ(LevelLoader::GetLevelData(*lost->originalLevelConfig, 1), nullptr);
}

TEST_F(ConfigTest, ExplicitAssetsFolderWins) {
    const fs::path assets = CopyOfShippedAssets();
    Tavo::AssetLocator::SetAssetsRoot(assets);
    EXPECT_EQ(Tavo::AssetLocator::AssetsRoot(), assets);
    EXPECT_EQ(Tavo::AssetLocator::Resolve("levels/level_001.json"),
              assets / "levels/level_001.json");
    Tavo::AssetLocator::SetAssetsRoot({});
    EXPECT_FALSE(Tavo::AssetLocator::AssetsRoot().empty());  // found by the search again
}

// The catalogue is data too: its paths may only name documents inside the assets
// folder, and a document may not be a device or larger than the reading limit.
TEST_F(ConfigTest, CataloguePathsStayInsideTheAssetsFolder) {
    const fs::path assets = CopyOfShippedAssets();
    Write(assets / "outside.json", "{}");
    // This path looks harmless as text, because it names a file directly in levels/. Only
    // following the link reveals that it leaves the folder, and reading the device would never
    // reach an end.
    fs::create_symlink("/dev/zero", assets / "levels" / "zero.json");
    // One byte over the limit, so the test sits right at the boundary.
    Write(assets / "levels" / "huge.json", std::string(Tavo::AssetLocator::kMaxTextBytes + 1, ' '));
    struct Case {
        const char* textAsset;
        const char* why;
    };
    // Each entry expects its own reason, which shows that the intended rule refused it and not
    // just some later failure to read.
    const Case cases[] = {
        {"/dev/zero", "the path must be relative to the assets folder"},
        {"../../outside.json", "the path must not climb out"},
        {"zero.json", "the path leads out of the assets folder"},
        {"huge.json", "larger than the limit of 1048576 bytes"},
    };
    auto catalogue = nlohmann::ordered_json::parse(
        *Tavo::AssetLocator::ReadText(assets / "config" / "original_level_config.json"));
    // With levelData removed, the edited file list is the only list of levels left in this
    // document.
    catalogue.erase("levelData");
    // Index 0 keeps its shipped file and the bad paths take indexes 1 to 4.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        catalogue["listLevelDataFiles"][i + 1] = cases[i].textAsset;
    Write(assets / "config" / "original_level_config.json", catalogue.dump());

    auto config = Tavo::GameConfig::Load(assets);
    const auto& loaded = *config->originalLevelConfig;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Ids count from 1 and the bad entries start at index 1, so case 0 is level 2 and case 3
        // is level 5.
        const int id = static_cast<int>(i) + 2;
        EXPECT_THAT(log.lines, Contains(HasSubstr("Level document for level " + std::to_string(id) +
                                                  " cannot be read")))
            << cases[i].textAsset;
        EXPECT_THAT(log.lines, Contains(HasSubstr(cases[i].why))) << cases[i].textAsset;
        EXPECT_FALSE(loaded.IsLevelPlayable(id)) << cases[i].textAsset;
    }
    // Level 1 is the control: bad neighbours in the list must not make a good entry unplayable.
    EXPECT_TRUE(loaded.IsLevelPlayable(1));
}

TEST_F(ConfigTest, AFallingSpeedThatNeverLandsIsRefused) {
    const fs::path assets = CopyOfShippedAssets();
    struct Case {
        const char* json;
        const char* error;
    };
    // Zero is refused for the start speed but allowed for the acceleration, where a block simply
    // keeps its speed. 1e39 is a valid JSON number that exceeds the largest float, about 3.4e38,
    // so it is reported as out of range.
    const Case cases[] = {
        {R"({"blockFallingStartSpeed": 0})",
         "$.blockFallingStartSpeed: expected a speed above 0, found 0"},
        {R"({"blockFallingStartSpeed": -3.5})",
         "$.blockFallingStartSpeed: expected a speed above 0, found -3.5"},
        {R"({"blockFallingAcceleration": -1})",
         "$.blockFallingAcceleration: expected an acceleration of 0 or more"},
        {R"({"blockFallingStartSpeed": 1e39})", "$.blockFallingStartSpeed: number out of range"},
    };
    for (const auto& c : cases) {
        Write(assets / "config" / "gameplay_config.json", c.json);
        auto config = Tavo::GameConfig::Load(assets);
        EXPECT_THAT(config->loadErrors, Contains(HasSubstr(c.error))) << c.json;
        // A refused value must not reach the game. In the acceleration case the file names no
        // start speed, so the default is expected there too.
        EXPECT_FLOAT_EQ(config->gameplayConfig->blockFallingStartSpeed,
                        GameplayConfig{}.blockFallingStartSpeed)
            << c.json;
    }
}

// The game plays only overrides that pass their check; the lint still sees them all.
TEST_F(ConfigTest, BrokenOverridesAreNotPlayed) {
    const fs::path assets = CopyOfShippedAssets();
    auto custom = nlohmann::ordered_json::parse(
        *Tavo::AssetLocator::ReadText(assets / "config" / "custom_level_config.json"));
    // The first override is broken; the second stays as shipped.
    ASSERT_GE(custom["customLevelData"].size(), 2u);
    // The ids are read from the shipped file, so the test keeps working when other levels get
    // overrides.
    const int broken = custom["customLevelData"][0]["levelId"];
    const int kept = custom["customLevelData"][1]["levelId"];
    custom["customLevelData"][0]["customType"] = 7;
    Write(assets / "config" / "custom_level_config.json", custom.dump());

    auto config = Tavo::GameConfig::Load(assets);
    EXPECT_EQ(config->customLevelConfig->GetCustomLevelModel(broken), nullptr);
    EXPECT_NE(config->customLevelConfig->GetCustomLevelModel(kept), nullptr);
    // Exactly one refusal is expected: one broken entry must not take the rest of the file with
    // it.
    ASSERT_EQ(config->refusedOverrides.size(), 1u);
    EXPECT_THAT(config->refusedOverrides[0],
                HasSubstr("The override of level " + std::to_string(broken) +
                          " in custom_level_config.json is not played: "
                          "$.customLevelData[0].customType: expected 0 (Replace) or 1 "
                          "(Addition), found 7"));
    EXPECT_THAT(log.lines, Contains(HasSubstr("The override of level " + std::to_string(broken))));
    ASSERT_FALSE(config->overrideIssues.empty());
    // The path counts entries from 0, so it points at the position in the file and not at the
    // level id.
    EXPECT_EQ(config->overrideIssues[0].path, "$.customLevelData[0].customType");

    // The level plays its own document: no objective or move change from the override.
    auto level = LevelLoader::GetLevelData(*config->originalLevelConfig, broken);
    ASSERT_TRUE(level);
    // The count is taken before the overrides are applied. The refused entry is no longer found by
    // its level id, so applying the overrides has nothing to change.
    const int budget = level->GetMoveCount();
    LevelLoader::ApplyOverrides(*level, *config->customLevelConfig, broken);
    EXPECT_EQ(level->GetMoveCount(), budget);
}

// The root configuration and the template table are configuration assets.
static_assert(std::is_base_of_v<Tavo::BaseConfig, Tavo::GameConfig>);
// Both checks are made at compile time, so a changed base class stops the build and does not wait
// for a test run.
static_assert(std::is_base_of_v<Tavo::BaseConfig, Tavo::PrefabConfig>);
