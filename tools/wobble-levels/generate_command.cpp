/*
 * Fills an output folder with level documents, their overrides and a catalogue, from a plan file
 * or from one slot repeated over successive levels. RunGenerate picks the wanted slots and runs
 * one task for each through RunForked; a task returns JSON text holding either a failure note or a
 * document with an optional override. The parent writes the files once all tasks are done. Results
 * are merged into what the folder already holds, so a run over a few slots keeps the other levels.
 */
#include "generate_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "headless/forked_batch.h"
#include "headless/scratch_data_folder.h"
#include "level_data/asset_locator.h"
#include "level_data/custom_level_config.h"
#include "level_data/game_config.h"

namespace WobbleLevels {

namespace fs = std::filesystem;
using Tavo::Features::LevelV2::CustomLevelConfig;
using Tavo::Features::LevelV2::CustomLevelModel;

namespace {

int Fail(const std::string& message) {
    std::cerr << "wobble-levels generate: " << message << "\n";
    return 1;
}

// One slot from the command line: size, colours and a mechanic list.
std::optional<SlotSpec> SlotFromOptions(const GenerateOptions& o, std::string& error) {
    SlotSpec s;
    std::smatch m;
    // The pattern allows one digit for the width and at most two for the height, so the std::stoi
    // calls below cannot fail.
    if (!std::regex_match(o.size, m, std::regex(R"((\d)x(\d{1,2}))"))) {
        error = "--size \"" + o.size + "\": expected WxH, e.g. 6x9";
        return std::nullopt;
    }
    s.width = std::stoi(m[1]);
    s.height = std::stoi(m[2]);
    s.colours = o.colours;
    s.layout = o.layout;
    s.level = o.level;
    // At most two rows, and fewer on low boards: height 9 gives min(2, 4) = 2, height 4 gives 1
    // and height 2 gives none.
    s.startRows = std::min(2, (s.height - 1) / 2);
    s.jellies = 8 * s.width;
    std::stringstream list(o.mechanics);
    for (std::string token; std::getline(list, token, ',');) {
        std::smatch t;
        // Skipping empty parts lets a doubled comma pass without an error.
        if (token.empty()) continue;
        if (token == "candy") {
            s.candy = true;
            s.candies = 6;
        } else if (std::regex_match(token, t, std::regex(R"((ice|wood)([1-9])(?:x(\d+))?)"))) {
            // "ice2x4" means a count of 4 at level 2; without the x part, as in "wood1", the count
            // is 3. Both conditional assignments test the same word, so count and level go to the
            // same mechanic.
            int count = t[3].matched ? std::stoi(t[3]) : 3;
            (t[1] == "ice" ? s.ice : s.wood) = count;
            (t[1] == "ice" ? s.iceLevel : s.woodLevel) = std::stoi(t[2]);
        } else if (std::regex_match(token, t, std::regex(R"(tie([345]))"))) {
            s.tie = std::stoi(t[1]);
        } else if (token == "colour") {
            s.colourTargets = 1;
            s.colourAmount = 3 * s.width;
        } else if (token == "rainbow") {
            s.rainbow = 2;
        } else {
            error =
                "--mechanics: \"" + token +
                "\" is not one of candy, ice<L>[x<N>], wood<L>[x<N>], tie<3-5>, colour, rainbow";
            return std::nullopt;
        }
    }
    // Accepts 0, 1 and decimals below 1 with or without the leading zero, such as "0.6-.85"; "1.0"
    // does not match.
    if (!std::regex_match(o.target, m, std::regex(R"((0?\.\d+|[01])-(0?\.\d+|[01]))"))) {
        error = "--target \"" + o.target + "\": expected LOW-HIGH win rates, e.g. 0.6-0.85";
        return std::nullopt;
    }
    s.low = std::stod(m[1]);
    s.high = std::stod(m[2]);
    // The patterns only check the form of each option. Whether the values work together is decided
    // here, so the message repeats the options that made the slot.
    if (std::string why = WhySlotUnusable(s); !why.empty()) {
        error = "--size " + o.size + " --colours " + std::to_string(o.colours) + " --target " +
                o.target + (o.mechanics.empty() ? "" : " --mechanics " + o.mechanics) + ": " + why;
        return std::nullopt;
    }
    return s;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string LevelFile(int level) {
    char name[32];
    // Pads to three digits: 7 gives level_007.json and 1234 gives level_1234.json. The folder scan
    // in RunGenerate matches this form, so the two must change together.
    std::snprintf(name, sizeof name, "level_%03d.json", level);
    return name;
}

// The overrides already in `dir`, by level.
std::map<int, CustomLevelModel> ExistingOverrides(const fs::path& file) {
    std::map<int, CustomLevelModel> models;
    auto text = Tavo::AssetLocator::ReadText(file);
    // No readable file, as in a first run into a new folder, simply means that there are no
    // overrides yet.
    if (!text) return models;
    auto config = Engine::Json::FromJson<CustomLevelConfig>(*text);
    if (!config) return models;
    // emplace does not replace, so if a level is listed twice the first entry is kept.
    for (const auto& m : config->customLevelData)
        models.emplace(m.levelId, m);
    return models;
}

}  // namespace

int RunGenerate(const GenerateOptions& o) {
    if (o.outDir.empty()) return Fail("--out DIR is required");
    std::vector<SlotSpec> plan;
    std::string error;
    if (!o.planFile.empty()) {
        auto text = Tavo::AssetLocator::ReadText(o.planFile);
        if (!text) return Fail("cannot read the plan " + o.planFile);
        auto read = ReadPlan(*text, &error);
        if (!read) return Fail(o.planFile + ": " + error);
        plan = *read;
    } else {
        if (o.size.empty()) return Fail("give --plan FILE, or --size WxH for one slot");
        auto slot = SlotFromOptions(o, error);
        if (!slot) return Fail(error);
        for (int i = 0; i < o.count; ++i) {
            SlotSpec s = *slot;
            s.level = o.level + i;
            // The seed depends on the level number alone: level 5 gets 5 * 31 + 7 = 162 whether
            // the run starts at 5 or reaches it from 1.
            s.seed = static_cast<std::uint32_t>(s.level) * 31u + 7u;
            plan.push_back(s);
        }
    }
    // The upper bound for "all" is 2^30, far above the six digits that --slots can name.
    int from = 1, to = 1 << 30;
    if (o.slots != "all") {
        std::smatch m;
        if (!std::regex_match(o.slots, m, std::regex(R"((\d{1,6})(?:-(\d{1,6}))?)")))
            return Fail("--slots \"" + o.slots + "\": expected all, N or A-B");
        from = std::stoi(m[1]);
        // A single number is a range of one level.
        to = m[2].matched ? std::stoi(m[2]) : from;
        if (from > to) return Fail("--slots \"" + o.slots + "\": the range is empty");
    }
    std::vector<SlotSpec> chosen;
    for (const SlotSpec& s : plan)
        if (s.level >= from && s.level <= to) chosen.push_back(s);
    if (chosen.empty()) return Fail("no plan slot in --slots " + o.slots);

    const fs::path out = o.outDir;
    std::error_code ec;
    fs::create_directories(out / "levels", ec);
    fs::create_directories(out / "config", ec);
    if (ec) return Fail("cannot make " + out.string() + ": " + ec.message());

    Engine::Debug::SetStderrEnabled(false);
    auto shipped = Tavo::GameConfig::Load();
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    // The scene's data controller keeps its record away from the player's own.
    Tavo::Headless::ScratchDataFolder dataFolder;
    bool workerFolder = false;
    // May run in a worker process, where changes to memory do not reach the parent, so whatever
    // the parent needs has to be in the returned text.
    auto task = [&](int i) {
        if (!workerFolder && chosen.size() > 1) {
            Tavo::Features::GamePlay::UseWorkerDataFolder();
            workerFolder = true;
        }
        const SlotSpec& s = chosen[static_cast<std::size_t>(i)];
        nlohmann::json result;
        // A kept slot is not generated: its document and any override are taken as they are from
        // the shipped configuration.
        if (s.keep) {
            const auto& catalogue = *shipped->originalLevelConfig;
            result["document"] = catalogue.GetLevelDataInString(s.level);
            if (const auto* m = shipped->customLevelConfig->GetCustomLevelModel(s.level))
                result["override"] = Engine::Json::ToJson(*m);
            result["note"] = "kept from the current catalogue";
            return result.dump();
        }
        std::string note;
        auto level = GenerateSlot(s, o.settings, *shipped, &note);
        if (!level) {
            // A slot that yields no level is a result and not an error of the run, so the
            // remaining slots are still written and the exit code tells of it at the end.
            result["failed"] = note;
            return result.dump();
        }
        result["document"] = level->document;
        if (level->override) result["override"] = Engine::Json::ToJson(*level->override);
        char summary[160];
        std::snprintf(summary, sizeof summary, "human-like %.0f%% with %d moves, %d candidates",
                      100 * level->winRate, level->budget, level->candidatesTried);
        result["note"] = summary;
        return result.dump();
    };
    int jobs = o.jobs > 0 ? o.jobs : Tavo::Features::GamePlay::DefaultWorkerCount();
    auto results =
        Tavo::Features::GamePlay::RunForked(static_cast<int>(chosen.size()), jobs, task, &error);
    Engine::Runtime::Reset();
    if (!results) return Fail(error);

    // Starts from the overrides already in the folder, so that levels outside this run do not lose
    // theirs when the file is rewritten.
    std::map<int, CustomLevelModel> overrides =
        ExistingOverrides(out / "config/custom_level_config.json");
    int failed = 0;
    std::ostringstream summary;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const SlotSpec& s = chosen[i];
        auto r = nlohmann::json::parse((*results)[i]);
        if (r.contains("failed")) {
            ++failed;
            summary << "level " << s.level << ": not generated: " << r["failed"].get<std::string>()
                    << "\n";
            // Leaves before the document and override are touched, so a level from an earlier run
            // stays in place when its new attempt fails.
            continue;
        }
        if (!WriteText(out / "levels" / LevelFile(s.level), r["document"].get<std::string>()))
            return Fail("cannot write " + (out / "levels" / LevelFile(s.level)).string());
        // The old override goes first for two reasons: emplace would not replace it, and a new
        // document that comes without an override must not inherit one made for the old document.
        overrides.erase(s.level);
        if (r.contains("override")) {
            auto m = Engine::Json::FromJson<CustomLevelModel>(r["override"].get<std::string>());
            if (m) overrides.emplace(s.level, *m);
        }
        summary << "level " << s.level << ": " << r["note"].get<std::string>() << "\n";
    }
    CustomLevelConfig custom;
    // The map is sorted by key, so the overrides are written in level order whatever the order of
    // the plan.
    for (auto& [level, m] : overrides)
        custom.customLevelData.push_back(m);
    if (!WriteText(out / "config/custom_level_config.json", Engine::Json::ToJson(custom, 2) + "\n"))
        return Fail("cannot write the overrides");

    // The catalogue lists every document now in the folder, in level order.
    std::vector<int> levels;
    // Reads the folder instead of the chosen slots, so documents from earlier runs stay in the
    // catalogue. Files with other names are passed over.
    for (const auto& entry : fs::directory_iterator(out / "levels")) {
        std::smatch m;
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, std::regex(R"(level_(\d+)\.json)")))
            levels.push_back(std::stoi(m[1]));
    }
    // Directory iteration has no set order. Sorting the numbers also puts 999 before 1000, which
    // sorting the file names would not do.
    std::sort(levels.begin(), levels.end());
    // The ordered type writes the keys in the order they are added here; plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json catalogue;
    catalogue["dataFolder"] = "levels";
    catalogue["listLevelDataFiles"] = nlohmann::ordered_json::array();
    catalogue["levelData"] = nlohmann::ordered_json::array();
    for (int level : levels) {
        catalogue["listLevelDataFiles"].push_back(LevelFile(level));
        catalogue["levelData"].push_back({{"id", level}, {"textAsset", LevelFile(level)}});
    }
    if (!WriteText(out / "config/original_level_config.json", catalogue.dump(2) + "\n"))
        return Fail("cannot write the catalogue");
    // The rest of the configuration comes along, so the folder plays as --assets.
    for (const auto& entry : fs::directory_iterator(Tavo::AssetLocator::AssetsRoot() / "config")) {
        fs::path target = out / "config" / entry.path().filename();
        // Only files not yet there are copied. This has to follow the writing of the overrides and
        // the catalogue, or the shipped versions would be copied first, and it also keeps config
        // files changed in the folder since an earlier run.
        if (!fs::exists(target)) fs::copy_file(entry.path(), target, ec);
    }
    std::cout << summary.str();
    // Opened for appending, so the file keeps the summaries of earlier runs into the same folder.
    std::ofstream(out / "generated.txt", std::ios::app) << summary.str();
    std::cerr << "generated " << chosen.size() - failed << " of " << chosen.size()
              << " levels into " << out.string() << "\n";
    // 2 means that the files were written but at least one slot gave no level; 1 is left for runs
    // that stopped early.
    return failed ? 2 : 0;
}

}  // namespace WobbleLevels
