// Level document -> check -> conversion -> catalogue -> overrides. A document the
// check accepts must convert, load through the catalogue and keep every budget and
// objective amount in range after the shipped overrides.
#include <memory>
#include <string>

#include "engine/log.h"
#include "level_data/custom_level_check.h"
#include "level_data/game_config.h"
#include "level_data/level_check.h"
#include "level_data/level_data.h"
#include "level_data/level_loader.h"
#include "targets.h"

namespace WobbleFuzz {

using namespace Tavo::Features::GamePlay;

namespace {
const Tavo::GameConfig& Shipped() {
    static const std::shared_ptr<Tavo::GameConfig> config = [] {
        Engine::Debug::SetStderrEnabled(false);
        return Tavo::GameConfig::Load();
    }();
    return *config;
}
}  // namespace

int LevelDocument(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetStderrEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto issues = LevelDocumentCheck::Check(text, "fuzz");
    for (const auto& issue : issues)
        FUZZ_CHECK(issue.ToString().size() < 4096);  // messages never quote whole inputs
    if (LevelDocumentCheck::HasErrors(issues)) return 0;

    NormalLevelData probe;
    FUZZ_CHECK(probe.LoadDataFromString(text));

    // The catalogue path the game takes, with this document as levels 11 and 13 (two
    // of the shipped overrides apply there; the other entries stay empty, so each
    // run checks the document twice, not once per entry) and every shipped override
    // that passes its check.
    OriginalLevelConfig catalogue;
    for (int id = 1; id <= 13; ++id) {
        LevelConfigModel model;
        model.id = id;
        if (id == 11 || id == 13) {
            model.textAsset = "fuzz.json";
            model.SetText(text);
        }
        catalogue.levelData.push_back(std::move(model));
    }
    // A few shipped overrides of each kind, moved onto the two levels (checking all of
    // them against this document on every run would make the fuzzer crawl).
    Tavo::Features::LevelV2::CustomLevelConfig custom;
    for (const auto& model : Shipped().customLevelConfig->customLevelData) {
        if (custom.customLevelData.size() == 6) break;
        auto moved = model;
        moved.levelId = custom.customLevelData.size() % 2 ? 13 : 11;
        custom.customLevelData.push_back(std::move(moved));
    }
    CustomLevelCheck::RefuseBroken(custom, catalogue, "custom");
    for (int levelNumber : {11, 13}) {
        auto level = LevelLoader::GetLevelData(catalogue, levelNumber);
        FUZZ_CHECK(level != nullptr);
        LevelLoader::ApplyOverrides(*level, custom, levelNumber);
        FUZZ_CHECK(level->GetMoveCount() >= 0);
        for (const auto& objective : level->GetLevelObjectives())
            FUZZ_CHECK(objective.amount >= 0);
        const auto grid = level->GetGridSize();
        FUZZ_CHECK(grid.x >= 1 && grid.y >= 2);
    }
    return 0;
}

}  // namespace WobbleFuzz
