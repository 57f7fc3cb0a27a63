// The shipped configuration and level set, and loading a damaged one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "level_data/asset_locator.h"
#include "level_data/custom_level_check.h"
#include "level_data/game_config.h"
#include "level_data/level_loader.h"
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
    void TearDown() override { Tavo::AssetLocator::SetAssetsRoot({}); }

    // A scratch assets folder holding a copy of the shipped configuration.
    fs::path CopyOfShippedAssets() {
        fs::path dir = m_tmp.path() / "assets";
        fs::copy(TestSupport::AssetsPath(), dir, fs::copy_options::recursive);
        return dir;
    }
    LevelTest::ErrorLog log;

private:
    TestSupport::TempDir m_tmp;
};

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST_F(ConfigTest, ShippedConfigurationLoadsCleanly) {
    Tavo::AssetLocator::SetAssetsRoot(TestSupport::AssetsPath());
    auto config = Tavo::GameConfig::Load();
    EXPECT_TRUE(config->loadErrors.empty());
    EXPECT_TRUE(log.lines.empty());
    ASSERT_TRUE(config->gameplayConfig && config->originalLevelConfig && config->customLevelConfig);
    EXPECT_GT(config->gameplayConfig->blockFallingStartSpeed, 0.0f);
    EXPECT_GT(config->gameplayConfig->blockFallingAcceleration, 0.0f);
    EXPECT_GT(config->originalLevelConfig->levelData.size(), 9u);  // play can loop
}

TEST_F(ConfigTest, ShippedLevelSetTeachesEachObstacle) {
    auto config = Tavo::GameConfig::Load(TestSupport::AssetsPath());
    const auto& catalogue = *config->originalLevelConfig;
    std::set<int> widths;
    std::set<int> icedLevels;
    bool wooden = false;
    for (const auto& model : catalogue.levelData) {
        auto level = LevelLoader::GetLevelData(catalogue, model.id);
        ASSERT_NE(level, nullptr) << model.textAsset;
        EXPECT_EQ(level->GetLevelID(), model.id) << model.textAsset;  // none was replaced
        LevelLoader::ApplyOverrides(*level, *config->customLevelConfig, model.id);
        EXPECT_GT(level->GetMoveCount(), 0) << model.textAsset;
        EXPECT_FALSE(level->GetLevelObjectives().empty()) << model.textAsset;
        widths.insert(level->GetGridSize().x);
        for (const auto& column : level->GetLevelItemContainers())
            for (const auto& node : column) {
                if (!node) continue;
                if (node->frozenLevel > 0) icedLevels.insert(node->frozenLevel);
                wooden = wooden || node->woodenLevel > 0;
            }
    }
    EXPECT_EQ(widths, (std::set<int>{5, 6, 7}));
    EXPECT_EQ(icedLevels, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(wooden);

    auto tutorial = LevelLoader::GetLevelData(catalogue, 1);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetMoveCount(), 999);
    EXPECT_FALSE(tutorial->GetPredefinedSpawnItemContainerDataCollection().empty());

    std::set<int> tieLengths;
    for (const auto& model : config->customLevelConfig->customLevelData)
        for (const auto& tie : model.tieSquareData)
            tieLengths.insert(tie.endPoint.x - tie.startPoint.x + 1);
    EXPECT_GE(tieLengths.size(), 2u);
    EXPECT_TRUE(CustomLevelCheck::Check(*config->customLevelConfig, catalogue, "custom").empty());
}

TEST_F(ConfigTest, DamagedFilesAreReportedAndTheGameStillStarts) {
    const fs::path assets = CopyOfShippedAssets();
    Write(assets / "config" / "gameplay_config.json", R"({"blockFallingStartSpeed": "fast"})");
    Write(assets / "levels" / "level_002.json", "{");
    fs::remove(assets / "levels" / "level_003.json");

    auto config = Tavo::GameConfig::Load(assets);
    EXPECT_THAT(config->loadErrors,
                Contains(HasSubstr("gameplay_config.json: $.blockFallingStartSpeed: expected "
                                   "number, found string")));
    EXPECT_THAT(log.lines, Contains(HasSubstr("Level document missing for level 3")));
    // Broken sub-configurations keep their defaults.
    EXPECT_FLOAT_EQ(config->gameplayConfig->blockFallingStartSpeed,
                    Tavo::Features::GamePlay::GameplayConfig{}.blockFallingStartSpeed);

    const auto& catalogue = *config->originalLevelConfig;
    EXPECT_EQ(catalogue.GetPlayableLevelID(2), 4);
    EXPECT_EQ(catalogue.GetPlayableLevelID(3), 4);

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
